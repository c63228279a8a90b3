// The result panels and leaving a level: the victory panel counts the stars the mistakes earned, its buttons go on
// to the next level (through the fly-off) or replay the level; the fail panel comes after the fifth mistake and
// goes on; the home button returns to the player choice at any time.
#include "FinishFixture.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayPathUI.hpp"
#include "scoring/Animation_LevelComplete.hpp"

namespace finish {
namespace {

float StarAlpha(int k) { return Finish::Panel()->stars[static_cast<size_t>(k)]->color.a; }

struct StarsCase {
  int mistakes;
  int stars;
};

class VictoryPanelStars : public ::testing::TestWithParam<StarsCase> {};

TEST_P(VictoryPanelStars, ShowsTheStarsTheMistakesEarnedAndTheNextButtonLoadsTheNextLevel) {
  const StarsCase c = GetParam();
  Finish g;
  g.Play();
  for (int k = 0; k < c.mistakes; ++k) g.Mistake();
  EXPECT_FALSE(Finish::Shown("VictoryPanel"));
  g.Win();

  EXPECT_TRUE(Finish::Shown("VictoryPanel"));
  EXPECT_TRUE(Finish::Shown("NextButton"));
  EXPECT_TRUE(Finish::Shown("ReplayButton"));
  EXPECT_TRUE(Finish::Panel()->starAnimationFinished);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(StarAlpha(k), k < c.stars ? 1.0f : 0.0f) << "star " << k;
  // The balance counted up to the new balance, one per star (after the diamond of the six right blocks in a row
  // that built the model).
  const int balance = c.stars + 1;
  EXPECT_EQ(Data::pI->Stars, balance);
  EXPECT_EQ(Finish::Balance(), std::to_string(balance));
  EXPECT_EQ(g.Saved().stars, balance);

  // Next: the models fly off and the next level's scene starts.
  ASSERT_TRUE(g.Press("NextButton"));
  auto* anim = Data::scriptObject->GetComponent<Animation_LevelComplete>();
  EXPECT_TRUE(anim->animationGoing);
  EXPECT_FALSE(Data::touchScreenCamera->control);
  EXPECT_EQ(Data::pI->sequenceState, 1);
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
  EXPECT_FALSE(Finish::Shown("VictoryPanel"));
  EXPECT_EQ(Finish::Balance(), std::to_string(balance));
}

INSTANTIATE_TEST_SUITE_P(ByMistakes, VictoryPanelStars,
                         ::testing::Values(StarsCase{0, 3}, StarsCase{3, 2}, StarsCase{4, 1}));

TEST(VictoryPanel, TheBalanceCountsUpOneStarAtATimeAndThreeStarsSwellOnce) {
  Finish g;
  g.Play();
  g.RightActions();
  g.PressCheck();
  std::vector<std::string> shown;
  float swell = 0;
  for (int i = 0; i < kPanelFrames; ++i) {
    g.h.Step();
    if (shown.empty() || shown.back() != Finish::Balance()) shown.push_back(Finish::Balance());
    swell = std::max(swell, Finish::Panel()->stars[1]->transform().localScale().x);
  }
  // The diamond of the six right blocks made the balance 1 before the win.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4"}));
  // With three stars they swell once together, and settle back.
  EXPECT_NEAR(swell, 1.15f, 0.01f);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(Finish::Panel()->stars[static_cast<size_t>(k)]->transform().localScale().x, 1, 1e-3f);
}

TEST(VictoryPanel, AtTheEndOfAWorldNextWaitsForTheStarsBeforeTheJourney) {
  Finish g;
  g.Play();
  // The world path says this level is the last of its world.
  auto* path = Data::scriptObject->GetComponent<PlayPathUI>();
  g.RightActions();
  path->playAnimation = true;
  g.PressCheck();
  ASSERT_TRUE(g.h.StepUntil([] { return Finish::Shown("NextButton"); }, 60));
  ASSERT_TRUE(g.Press("NextButton"));
  EXPECT_FALSE(Finish::Shown("NextButton"));
  EXPECT_FALSE(Finish::Shown("ReplayButton"));
  EXPECT_EQ(Data::pI->sequenceState, 1);
  // No fly-off before the journey; the stars all come first, then the next level.
  EXPECT_FALSE(Data::scriptObject->GetComponent<Animation_LevelComplete>()->animationGoing);
  ASSERT_TRUE(g.h.StepUntil([] { return Finish::Panel()->starAnimationFinished; }, 200));
  EXPECT_FLOAT_EQ(Finish::Panel()->stars[2]->color.a, 1);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  // The journey to the next world plays, the store opens, then the next level starts.
  ASSERT_TRUE(g.ThroughStore());
  ASSERT_TRUE(g.NextScene(1200));
}

TEST(FailPanel, ComesAfterTheFifthMistakeAndGoesOnToTheNextLevel) {
  Finish g;
  g.Play();
  for (int k = 0; k < 4; ++k) g.Mistake();
  EXPECT_FALSE(Finish::Shown("FailPanel"));
  ASSERT_TRUE(g.h.TapObject(Finish::Cell(1, 1)));
  EXPECT_EQ(Data::Mistakes, 5);
  // The check button goes at once, the panel and the soft screen edge after half a second.
  EXPECT_FALSE(Finish::Shown("CheckButton"));
  g.h.Step(20);
  EXPECT_FALSE(Finish::Shown("FailPanel"));
  g.h.Step(20);
  EXPECT_TRUE(Finish::Shown("FailPanel"));
  EXPECT_TRUE(Finish::Shown("ScreenEdge"));
  EXPECT_TRUE(Finish::Shown("FailContinueButton"));
  EXPECT_FALSE(Finish::Shown("VictoryPanel"));
  EXPECT_EQ(g.Saved().rank.at(0, 3), 1);  // the failure is recorded

  // The camera rises and levels out; Kip comes to encourage.
  g.h.Step(100);
  const sb::Vector3 cam = Data::mainCamera->transform().position();
  EXPECT_NEAR(cam.y, 20.92f, 1e-3f);
  EXPECT_NEAR(cam.z, -2.35646f, 1e-3f);
  EXPECT_FALSE(Finish::Objects("MascotEncourage(Clone)").empty());

  // Pressed twice by an eager child: one level passed.
  ASSERT_TRUE(g.Press("FailContinueButton"));
  g.Press("FailContinueButton");
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(Data::pI->sequenceState, 1);
  // A failed level is offered once more.
  EXPECT_EQ(Data::pI->levelName, "level1.dat");
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_FALSE(Finish::Shown("MistakesBanner"));
}

// Two fingers on the button in the same frame: both presses come before the scene can load.
void PressWithTwoFingers(Finish& g, const char* name) {
  const sb::Vector2 at = sb::UiTesting::CenterOf(sb::UiTesting::Find(name));
  g.h.input().TouchDown(1, at);
  g.h.input().TouchDown(2, at + sb::Vector2{4, 0});
  g.h.Step();
  g.h.input().TouchUp(1, at);
  g.h.input().TouchUp(2, at + sb::Vector2{4, 0});
  g.h.Step();
}

TEST(ReplayButton, PlaysTheSameLevelAndTakesBackItsWinAndStarsOnce) {
  Finish g(/*touch=*/true);
  g.Play();
  g.Win();
  EXPECT_EQ(g.Saved().rank.at(0, 2), 1);
  EXPECT_EQ(g.Saved().rank.at(0, 1), 1);  // a quick clean win counts towards the next rank
  EXPECT_EQ(g.Saved().stars, 4);          // a diamond and three stars
  EXPECT_EQ(g.History()[0], "0_1");

  // Two presses before the level loads again replay once.
  PressWithTwoFingers(g, "ReplayButton");
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(Data::pI->levelName, "level1.dat");
  EXPECT_TRUE(Data::pI->easyLevel);
  EXPECT_EQ(g.Saved().rank.at(0, 2), 0);
  // The balance is back to what it was when the level started.
  EXPECT_EQ(Data::pI->Stars, 0);
  EXPECT_EQ(Finish::Balance(), "0");
  EXPECT_EQ(g.History()[0], "0_0");
  EXPECT_EQ(g.History().size(), 2u);  // the record of the reverted level stays

  // Won again, cleanly: the win counts, but not towards a higher rank (the replay keeps the counter as it was).
  g.Win();
  EXPECT_EQ(g.Saved().rank.at(0, 2), 1);
  EXPECT_EQ(g.Saved().rank.at(0, 1), 1);
  EXPECT_EQ(g.History()[0], "0_1");
}

// A win whose results were not kept (nothing written for this level) has nothing for the replay to take back.
TEST(ReplayButton, AfterAWinThatWasNeverRecordedTakesNothingBack) {
  Finish g;
  g.Play();
  const PlayerData before = g.Saved();
  const auto history = g.History();
  Data::pI->gamePlay = false;
  g.Win();
  ASSERT_TRUE(g.Press("ReplayButton"));
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(Data::pI->levelName, "level1.dat");
  EXPECT_EQ(g.Saved().rank.at(0, 2), 0);  // not -1
  EXPECT_EQ(g.Saved().ToBytes(), before.ToBytes());
  EXPECT_EQ(g.History(), history);
  EXPECT_TRUE(sb::LogRing::Contains("Replay without a recorded win: nothing to take back"));
}

TEST(HomeButton, ReturnsToThePlayerChoiceInThePlayersLanguage) {
  struct Case {
    int language;
    const char* text;
  };
  for (Case c : {Case{0, "Loading..."}, Case{2, "Cargando..."}, Case{3, "Ladataan..."}, Case{7, "Loading..."}}) {
    SCOPED_TRACE(c.language);
    Finish g;
    g.Play();
    Data::settings->settings[4] = c.language;
    ASSERT_TRUE(Finish::Shown("HomeButton"));
    ASSERT_TRUE(g.Press("HomeButton"));
    g.Press("HomeButton");
    ASSERT_EQ(Finish::Objects("LoadingIndicator(Clone)").size(), 1u);
    EXPECT_EQ(sb::UiTesting::ReadText("LoadingIndicator(Clone)"), c.text);
    EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
    ASSERT_TRUE(g.h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 0; }, 40));
  }
}

TEST(HomeButton, WorksOnTheResultPanelToo) {
  Finish g;
  g.Play();
  g.Win();
  ASSERT_TRUE(g.Press("HomeButton"));
  ASSERT_TRUE(g.h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 0; }, 40));
  EXPECT_EQ(g.History()[0], "0_1");  // the win stays recorded
}

TEST(PracticeSkip, OnACompleteModelShowsTheStarsFadingAndGoesOn) {
  Finish g;
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs(g.player, error)) << error;
  auto* info = sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>();
  info->customMode = true;
  info->gameMode = 0;
  info->rank = 0;
  g.h.Step();
  g.level = Data::scriptObject;
  g.Settle();
  g.Mistake();  // counted, never failing, and never shown on the rings in practice
  EXPECT_FALSE(Finish::Shown("MistakesBanner"));
  g.RightActions();
  ASSERT_TRUE(Finish::Shown("NextLevelButton"));
  ASSERT_TRUE(g.Press("NextLevelButton"));
  g.h.Step();
  EXPECT_TRUE(Finish::Shown("VictoryPanel"));
  EXPECT_FALSE(Finish::Shown("ReplayButton"));
  EXPECT_GT(Finish::Panel()->stars[0]->color.a, 0.8f);  // two stars earned, shown and fading out
  EXPECT_GT(Finish::Panel()->stars[1]->color.a, 0.8f);
  EXPECT_FLOAT_EQ(Finish::Panel()->stars[2]->color.a, 0);
  g.h.Step(31);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Finish::Panel()->stars[static_cast<size_t>(k)]->color.a, 0, 1e-4f) << k;
  EXPECT_EQ(Finish::Balance(), std::to_string(Data::pI->Stars));
  ASSERT_TRUE(g.NextScene(120));
}

TEST(NextButton, ReturnsToThePlayerChoiceWhenLevelsDoNotFollowOneAnother) {
  Finish g;
  g.Play(/*sequence=*/false);
  g.Win();
  ASSERT_TRUE(g.Press("NextButton"));
  g.h.Step();
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
}

}  // namespace
}  // namespace finish
