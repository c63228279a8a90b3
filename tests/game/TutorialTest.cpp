// The first levels' lessons: on the first level the check button waits hidden until the model is complete and
// then pulses, and a hand points at the piece to place next (with hints switched off too); on the fourth level
// a hand shows the swipe that turns the model, once, until the child turns it by themselves.
#include "GameFixture.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "guidance/MouseTutorial.hpp"

namespace gametest {
namespace {

// Every hand standing in the scene.
std::vector<sb::GameObject*> Hands() {
  std::vector<sb::GameObject*> out;
  for (sb::GameObject* o : sb::GameObject::FindGameObjectsWithTag("TutoHand"))
    if (!o->IsDestroyed()) out.push_back(o);
  return out;
}

// An object under `root` by name, shown or hidden.
sb::GameObject* FindUnder(sb::GameObject* root, const std::string& name) {
  for (sb::GameObject* c : root->transform().children()) {
    if (c->name == name) return c;
    if (sb::GameObject* f = FindUnder(c, name)) return f;
  }
  return nullptr;
}

float HandAlpha(sb::GameObject* hand) { return hand->GetComponentInChildren<sb::SpriteRenderer>()->color.a; }

float Yaw(sb::GameObject* o) {
  const float y = std::fmod(o->transform().eulerAngles().y, 360.0f);
  return y < 0 ? y + 360 : y;
}

TEST(FirstLevelLesson, TheCheckButtonWaitsForTheWholeModelThenPulses) {
  Game g;
  g.Play();
  sb::GameObject* check = sb::UiTesting::Find("CheckButton");
  ASSERT_NE(check, nullptr);
  g.TapCell(0, 0);
  g.TapCell(1, 1);
  g.h.Step(30);
  EXPECT_FALSE(check->activeInHierarchy()) << "one piece is still missing";
  // A press where the button would be does nothing.
  EXPECT_FALSE(sb::UiTesting::Press(g.h, "CheckButton"));
  EXPECT_FALSE(Data::levelComplete);

  g.TapTop(1, 0, 0);
  ASSERT_TRUE(g.h.StepUntil([&] { return check->activeInHierarchy(); }, 30));
  // It breathes: over a cycle of 62 frames its scale dips from 1.2 to 1.0 and back.
  float lo = 9, hi = 0;
  for (int i = 0; i < 70; ++i) {
    g.h.Step();
    const float s = check->transform().localScale().x;
    EXPECT_FLOAT_EQ(s, check->transform().localScale().y);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_NEAR(lo, 1.0f, 0.02f);
  EXPECT_NEAR(hi, 1.2f, 0.02f);
  g.PressCheck();
  EXPECT_TRUE(g.h.StepUntil([] { return Data::levelComplete; }, 10));
}

// With hints on the hand comes with the glowing cell; with hints switched off it still points (it is the first
// level's lesson, not a hint), and either way it fades away once the piece is placed.
TEST(FirstLevelLesson, AHandPointsAtTheMissingPieceAndGoesWhenItIsPlaced) {
  for (bool hintsOn : {true, false}) {
    SCOPED_TRACE(hintsOn ? "hints on" : "hints off");
    Game g;
    g.Play();
    Data::effects->enableHints = hintsOn;
    ASSERT_TRUE(g.h.StepUntil([] { return !Hands().empty(); }, 5 * kFramesPerSecond));
    g.h.Step(30);
    ASSERT_EQ(Hands().size(), 1u);
    sb::GameObject* hand = Hands().front();
    EXPECT_GT(HandAlpha(hand), 0.9f);
    sb::GameObject* hinted = Game::Hints()->highlighted.get();
    ASSERT_NE(hinted, nullptr);
    auto* info = hinted->GetComponent<PieceInfo>();
    EXPECT_NE(Data::gridMembers->Layer[1][0][info->x][info->z][0], 0);
    EXPECT_EQ(Data::gridMembers->Layer[0][0][info->x][info->z][0], 0);
    // Right over the missing piece, a little above it.
    const sb::Vector3 at = hand->transform().position(), cell = hinted->transform().position();
    EXPECT_NEAR(at.x, cell.x, 0.01f);
    EXPECT_NEAR(at.z, cell.z, 0.01f);
    EXPECT_GT(at.y, cell.y);

    g.TapCell(info->x, info->z);
    EXPECT_TRUE(g.h.StepUntil([] { return Hands().empty(); }, 60)) << "the hand fades and goes";
  }
}

// Levels of their own for the fourth-level lesson, each the first level's model.
struct FourthLevel : ::testing::Test {
  LevelFolder levels{"fourth"};
  std::unique_ptr<Game> g;
  void Make(bool touch) {
    const std::vector<std::string> level = sb::File::ReadAllLines(std::string(kLevels) + "/0_level0/level1.dat");
    for (int n = 1; n <= 4; ++n) levels.Write("0_level0", "level" + std::to_string(n) + ".dat", level);
    for (int t = 1; t <= 2; ++t) levels.Write(std::to_string(t) + "_level0", "level1.dat", level);
    g = std::make_unique<Game>(1, levels.root, touch);
    g->Record({3, 3, 3});
    // The newest copy level won at rank 0 was the third: the fourth comes next.
    sb::File::WriteAllLines(CreateAndReadData::LogPath(g->player), {"0_0", "+level3", CreateAndReadData().endOfFile});
    g->Play();
    ASSERT_EQ(Data::pI->levelName, "level4.dat");
  }
  HintSystem* H() const { return Game::Hints(); }
};

TEST_F(FourthLevel, TheLessonEndsWhenTheChildTurnsTheModelByADragAndStartsOnlyOnce) {
  Make(/*touch=*/true);
  ASSERT_TRUE(g->h.StepUntil([&] { return H()->camTutorial; }, 60));
  sb::GameObject* check = sb::UiTesting::Find("CheckButton");
  EXPECT_FALSE(check->activeInHierarchy());
  EXPECT_FALSE(Data::touchScreenCamera->yControl) << "no tilting during the lesson";
  ASSERT_TRUE(g->h.StepUntil([] { return !Hands().empty(); }, 2 * kFramesPerSecond));

  // The layer button while the lesson runs starts no second lesson and no second hand.
  const float turnBefore = H()->tutorialTurn();
  g->Press("LayerUpButton");
  g->h.Step(5);
  g->Press("LayerDownButton");
  g->h.Step(5);
  EXPECT_TRUE(H()->camTutorial);
  EXPECT_EQ(Hands().size(), 1u);
  EXPECT_LE(H()->tutorialTurn() - turnBefore, 1.5f * 20) << "the models were not turned round a second time";

  // The grid is away while the hand shows the swipe, and a tap where a cell was places nothing.
  EXPECT_EQ(Game::Cell(0, 0), nullptr);
  sb::GameObject* hidden = FindUnder(Data::model.get(), "grid_X0_Z0_Y1");
  ASSERT_NE(hidden, nullptr);
  g->h.TapScreen(g->h.ScreenPointOf(hidden));
  g->h.Step(30);
  EXPECT_EQ(Game::Placed(1, 0, 0), 0);

  // The child's own swipe, the other way from the hand's: the lesson notices the turn, not an angle.
  const sb::Vector2 mid{640, 400};
  g->h.input().TouchDown(0, mid);
  g->h.Step();
  for (int i = 1; i <= 30; ++i) {
    g->h.input().TouchMove(0, mid + sb::Vector2{8.0f * i, 0});
    g->h.Step();
  }
  g->h.input().TouchUp(0, mid + sb::Vector2{240, 0});
  ASSERT_TRUE(g->h.StepUntil([&] { return H()->camTutDone; }, kFramesPerSecond));
  EXPECT_FALSE(H()->camTutorial);
  EXPECT_TRUE(H()->breakCamTut);
  EXPECT_TRUE(g->h.StepUntil([] { return Hands().empty(); }, 5));
  EXPECT_TRUE(check->activeInHierarchy());
  EXPECT_TRUE(Data::touchScreenCamera->yControl);
  // A hint follows half a second later, and taps build again.
  EXPECT_TRUE(g->h.StepUntil([&] { return static_cast<bool>(H()->highlighted); }, kFramesPerSecond));
  ASSERT_TRUE(g->h.StepUntil([] { return Game::Cell(0, 0) != nullptr; }, 30)) << "the grid grows back";
  g->h.Step(30);
  g->TapCell(0, 0);
  EXPECT_EQ(Game::Placed(1, 0, 0), 2);
  // The lesson never comes back in this level, whatever is pressed.
  g->Press("LayerUpButton");
  g->h.Step(5);
  EXPECT_FALSE(H()->camTutorial);
}

// A child who does nothing sees three swipes; only the first turns the models (by 90 degrees, after the
// half turn at the start). On a computer the mouse picture shows which button to hold, then goes.
TEST_F(FourthLevel, AChildWhoDoesNothingSeesThreeSwipesAndTheMousePicture) {
  Make(/*touch=*/false);
  ASSERT_TRUE(g->h.StepUntil([&] { return H()->camTutorial; }, 60));
  sb::GameObject* mouse = sb::UiTesting::Find("MouseTutorial");
  ASSERT_NE(mouse, nullptr);
  auto* tut = mouse->GetComponent<MouseTutorial>();
  ASSERT_NE(tut, nullptr);
  EXPECT_TRUE(tut->buttonHiglighting);
  g->h.Step(45);
  EXPECT_GT(tut->rightButton->GetComponent<sb::Image>()->color.a, 0.2f) << "the right button glows";
  EXPECT_EQ(tut->leftButton->GetComponent<sb::Image>()->color.a, 0.0f);

  const float start = Yaw(Data::model.get()) - H()->tutorialTurn();
  ASSERT_TRUE(g->h.StepUntil([&] { return H()->camTutDone; }, 12 * kFramesPerSecond));
  EXPECT_FLOAT_EQ(H()->tutorialTurn(), 270.0f);
  EXPECT_NEAR(sb::Mathf::DeltaAngle(start + 270.0f, Yaw(Data::model.get())), 0.0f, 0.1f);
  EXPECT_TRUE(g->h.StepUntil([] { return sb::UiTesting::Find("MouseTutorial") == nullptr; }, 10));
  EXPECT_TRUE(Hands().empty());
}

}  // namespace
}  // namespace gametest
