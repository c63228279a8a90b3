// The player-selection scene, played as a child would: the drum of names, the add-player entry and its name card,
// a tap that starts the levels as that child, a long press that takes a player off the list, and Home that leads
// back to the drum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayersTest.hpp"
#include "app/Autoplay.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/audio/AudioTesting.hpp"
#include "platform/ui/UiTesting.hpp"
#include "playerselect/FindPlayers.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using sb::UiTesting::Find;
using sb::UiTesting::Press;
using sb::UiTesting::ReadText;

constexpr int kBuildScene = 1;

sb::HarnessConfig Config(bool touch = false, const std::string& dataDir = "") {
  sb::HarnessConfig c = playertest::Config(playertest::kFixtureLevels);
  c.touch = touch;
  c.dataDir = dataDir;
  return c;
}

void MakePlayer(sb::Harness& h, const std::string& name, int stars = 0) {
  sb::Directory::CreateDirectory(h.dataDir() + "/" + name);
  if (stars) {
    PlayerData d;
    d.stars = stars;
    sb::File::WriteAllBytes(h.dataDir() + "/" + name + "/Skill.dat", d.ToBytes());
  }
}

// The settings with a language chosen (0: none yet, the language choice comes first).
void WriteSettings(sb::Harness& h, int language) {
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat",
                         "1\n1\n1\n1\n" + std::to_string(language) + "\n1\n1\n1\n0\n1\n");
}

// Loads the player-selection scene and lets it start (the drum is built at the first frame). Unless the test
// has written its own settings, a language is chosen already.
void OpenPicker(sb::Harness& h) {
  if (!sb::File::Exists(h.dataDir() + "/Settings.dat")) WriteSettings(h, 1);
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  h.Step(2);
}

bool InBuildScene() { return sb::SceneManager::activeSceneIndex() == kBuildScene && Data::pI; }

std::vector<std::string> DrumNames() {
  std::vector<std::string> names;
  if (FindPlayers* f = Ref::findPlayers())
    for (const sb::GameObjectRef& e : f->playerPickers)
      if (e) names.push_back(e->name);
  return names;
}

// Types a name into the name card as a keyboard does and ends it with Return.
void TypeName(sb::Harness& h, const std::string& name) {
  ASSERT_TRUE(Press(h, "__AddPlayer"));
  ASSERT_TRUE(h.StepUntil([] { return sb::Ui::focusedInputField() != nullptr; }, 120)) << "the name card did not open";
  h.TypeText(name);
  h.PressKey(sb::KeyCode::Return);
}

TEST(PlayerSelectScene, ACreatedPlayerAppearsInTheDrumAndSurvivesARestart) {
  // A data folder of the test's own, kept from one start of the game to the next.
  const std::string data =
      (std::filesystem::temp_directory_path() / ("sb-picker-restart-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    sb::Harness h(Config(false, data));
    OpenPicker(h);
    EXPECT_EQ(DrumNames(), std::vector<std::string>{"__AddPlayer"});
    TypeName(h, "  anna ");
    h.Step(3);
    EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__ANNA", "__AddPlayer"}));
    EXPECT_EQ(ReadText("__ANNA"), "ANNA");
    EXPECT_TRUE(sb::Directory::Exists(data + "/ANNA"));
    // Typed again in another case: the same child, nothing more is made.
    TypeName(h, "Anna");
    h.Step(2);
    EXPECT_EQ(ReadText("NameMessage"), "That name is already in the list. Tap it there!");
  }
  {
    sb::Harness h(Config(false, data));
    OpenPicker(h);
    EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__ANNA", "__AddPlayer"}));
  }
  std::filesystem::remove_all(data);
}

TEST(PlayerSelectScene, ATappedPlayerStartsTheBuildingSceneWithThatPlayersRecord) {
  sb::Harness h(Config());
  MakePlayer(h, "LEO", 3);
  MakePlayer(h, "MIA", 17);
  OpenPicker(h);
  EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__LEO", "__MIA", "__AddPlayer"}));
  ASSERT_TRUE(Press(h, "__MIA"));
  ASSERT_TRUE(h.StepUntil(InBuildScene, 120));
  h.Step(2);
  EXPECT_EQ(Data::pI->playerName, "MIA");
  EXPECT_TRUE(Data::pI->sequence);
  EXPECT_EQ(Data::pI->Stars, 17);
  EXPECT_NE(sb::GameObject::Find("grid_X0_Z0_Y1"), nullptr);
}

TEST(PlayerSelectScene, ARemovedPlayerIsNoLongerListedAndItsFilesStayUnderTheRemovalName) {
  sb::Harness h(Config(true));
  MakePlayer(h, "MIA", 5);
  MakePlayer(h, "LEO");
  OpenPicker(h);
  // A long press: the finger rests on the name for a second.
  const sb::Vector2 p = sb::UiTesting::CenterOf(Find("__MIA"));
  h.input().TouchDown(0, p);
  h.Step(70);
  h.input().TouchUp(0, p);
  h.Step();
  ASSERT_TRUE(Find("PlayerOptions")->activeInHierarchy());
  EXPECT_EQ(ReadText("PlayerNameText"), "MIA");
  EXPECT_FALSE(InBuildScene());
  ASSERT_TRUE(Press(h, "RemovePlayerButton"));
  h.Step(2);
  EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__LEO", "__AddPlayer"}));
  EXPECT_TRUE(sb::File::Exists(h.dataDir() + "/__MIA/Skill.dat"));
  // Made again and removed again: the second removal name.
  TypeName(h, "mia");
  h.Step(3);
  h.input().TouchDown(0, sb::UiTesting::CenterOf(Find("__MIA")));
  h.Step(70);
  h.input().TouchUp(0, sb::UiTesting::CenterOf(Find("__MIA")));
  h.Step();
  ASSERT_TRUE(Press(h, "RemovePlayerButton"));
  h.Step(2);
  EXPECT_TRUE(sb::Directory::Exists(h.dataDir() + "/__0MIA"));
  EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__LEO", "__AddPlayer"}));
}

TEST(PlayerSelectScene, OneTapWithTwoFingersStartsTheGameOnce) {
  sb::Harness h(Config(true));
  MakePlayer(h, "MIA");
  MakePlayer(h, "LEO");
  OpenPicker(h);
  sb::AudioTesting::Clear();
  const sb::Vector2 mia = sb::UiTesting::CenterOf(Find("__MIA"));
  const sb::Vector2 leo = sb::UiTesting::CenterOf(Find("__LEO"));
  // Two fingers on one name, then two fingers on two names at once.
  h.input().TouchDown(0, mia);
  h.input().TouchDown(1, mia + sb::Vector2{20, 0});
  h.Step();
  h.input().TouchUp(0, mia);
  h.input().TouchUp(1, mia + sb::Vector2{20, 0});
  h.Step();
  h.input().TouchDown(2, leo);
  h.input().TouchDown(3, mia);
  h.Step();
  h.input().TouchUp(2, leo);
  h.input().TouchUp(3, mia);
  h.Step();
  EXPECT_EQ(sb::AudioTesting::Count("select"), 1);
  ASSERT_TRUE(h.StepUntil(InBuildScene, 120));
  EXPECT_EQ(Data::pI->playerName, "MIA");
  h.Step(60);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), kBuildScene);
  EXPECT_EQ(
      sb::LogRing::Count("Level chosen: level1.dat, file: " + playertest::kFixtureLevels + "/0_level0/level1.dat"), 1);
}

TEST(PlayerSelectScene, AFingerThatRestsAndLiftsDoesNothingAndTheAddEntryHasNoOptions) {
  sb::Harness h(Config(true));
  MakePlayer(h, "MIA");
  OpenPicker(h);
  for (const char* entry : {"__MIA", "__AddPlayer"}) {
    const int frames = std::string(entry) == "__MIA" ? 30 : 80;
    const sb::Vector2 p = sb::UiTesting::CenterOf(Find(entry));
    h.input().TouchDown(0, p);
    h.Step(frames);
    h.input().TouchUp(0, p);
    h.Step(40);
    EXPECT_FALSE(Find("PlayerOptions")->activeInHierarchy()) << entry;
    EXPECT_FALSE(Find("NamePanel")->activeInHierarchy()) << entry;
    EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0) << entry;
  }
}

struct RefusedName {
  const char* typed;
  int language;
  const char* message;
};

TEST(PlayerSelectScene, ARefusedNameSaysWhyInTheChosenLanguageAndMakesNothing) {
  const RefusedName cases[] = {
      {"../evil", 1, "Please use letters and numbers in a name."},
      {"_customplayer", 2, "Usa letras y números en el nombre, por favor."},
      {"   ", 3, "Kirjoita ensin nimesi!"},
      {"abcdefghijklmnopqrstuvwxyzabcde", 3, "Nimi on vähän pitkä. Kokeile enintään 30 kirjaimen nimeä!"},
      {"ANNA.", 1, "Please use letters and numbers in a name."},
  };
  for (const RefusedName& c : cases) {
    SCOPED_TRACE(c.typed);
    sb::Harness h(Config());
    WriteSettings(h, c.language);
    OpenPicker(h);
    TypeName(h, c.typed);
    h.Step(2);
    EXPECT_TRUE(Find("NamePanel")->activeInHierarchy());
    EXPECT_EQ(ReadText("NameMessage"), c.message);
    EXPECT_TRUE(sb::Directory::GetDirectories(h.dataDir()).empty());
    EXPECT_EQ(sb::Directory::GetFiles(h.dataDir()).size(), 1u);  // the settings, and nothing else
    // The card stays ready for a better name.
    EXPECT_NE(sb::Ui::focusedInputField(), nullptr);
  }
}

TEST(PlayerSelectScene, HomeLeadsBackToTheDrumNotToAnotherPlayer) {
  sb::Harness h(Config());
  MakePlayer(h, "MIA", 4);
  OpenPicker(h);
  ASSERT_TRUE(Press(h, "__MIA"));
  ASSERT_TRUE(h.StepUntil(InBuildScene, 120));
  h.Step(90);
  ASSERT_TRUE(Press(h, "HomeButton"));
  ASSERT_TRUE(h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 0; }, 120));
  h.Step(2);
  EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__MIA", "__AddPlayer"}));
  // One record, the scene's own and fresh: nobody is playing until a name is tapped.
  EXPECT_EQ(sb::GameObject::FindGameObjectsWithTag("GameManager").size(), 1u);
  ASSERT_TRUE(Ref::pI);
  EXPECT_EQ(Ref::pI->playerName, "");
  ASSERT_TRUE(Press(h, "__MIA"));
  ASSERT_TRUE(h.StepUntil(InBuildScene, 120));
  EXPECT_EQ(Data::pI->playerName, "MIA");
}

TEST(PlayerSelectScene, TheDrumRollsWrapsAndKeepsItsSpacing) {
  sb::Harness h(Config());
  for (int i = 0; i < 12; ++i) MakePlayer(h, std::string("P") + static_cast<char>('A' + i));
  OpenPicker(h);
  auto* control = Ref::touchControl();
  ASSERT_NE(control, nullptr);
  auto heights = [] {
    std::vector<float> ys;
    for (const sb::GameObjectRef& e : Ref::findPlayers()->playerPickers) ys.push_back(e->transform().position().y);
    return ys;
  };
  const std::vector<float> before = heights();
  const float W = 1280, H = 720;
  // The entries bob gently, a few pixels up and down.
  constexpr float kBob = 12;
  // A drag in the right half does nothing.
  h.Drag({0.75f * W, 0.3f * H}, {0.75f * W, 0.7f * H}, 20);
  h.Step(5);
  const std::vector<float> still = heights();
  for (size_t i = 0; i < still.size(); ++i) EXPECT_NEAR(still[i], before[i], kBob) << i;
  // A flick in the left half: the drum follows, rolls on after the release, and comes to rest.
  h.Drag({0.18f * W, 0.3f * H}, {0.18f * W, 0.7f * H}, 8);
  EXPECT_GT(control->routines, 0);
  ASSERT_TRUE(h.StepUntil([&] { return control->routines == 0; }, 600));
  EXPECT_LE(std::fabs(control->curSpeed), 1.0f);
  const std::vector<float> after = heights();
  EXPECT_GT(std::fabs(after[0] - before[0]), 3 * kBob);
  // Every entry is on the drum's round, and the entries keep their step round it.
  const float step = std::fabs(control->pRectDelta.y);
  const float round = std::max(13 * step, 1.4f * H);
  std::vector<float> sorted = after;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_LE(sorted.back() - sorted.front(), round);
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_NEAR(sorted[i] - sorted[i - 1], step, kBob) << i;
  // The wheel and the keys roll it by one entry.
  const float first = after[0];
  h.Scroll(-1);
  h.Step(40);
  float moved = heights()[0] - first;
  if (moved < -round / 2) moved += round;
  EXPECT_NEAR(moved, step, kBob);
  h.PressKey(sb::KeyCode::UpArrow);
  h.Step(40);
  moved = heights()[0] - first;
  if (std::fabs(moved) > round / 2) moved -= std::copysign(round, moved);
  EXPECT_NEAR(moved, 0, kBob);
}

TEST(PlayerSelectScene, AtTheFirstStartTheLanguageChoiceComesFirstAndTheDrumWaitsBehindIt) {
  sb::Harness h(Config());
  MakePlayer(h, "MIA");
  WriteSettings(h, 0);
  OpenPicker(h);
  ASSERT_NE(Find("ChooseLanguageProceed"), nullptr);
  const float before = Find("__MIA")->transform().position().y;
  h.Drag({0.18f * 1280, 0.3f * 720}, {0.18f * 1280, 0.7f * 720}, 10);
  Press(h, "__MIA");
  h.Step(60);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
  EXPECT_NEAR(Find("__MIA")->transform().position().y, before, 12);
  // Suomi, and the drum's own texts follow at once.
  ASSERT_TRUE(Press(h, "ChooseLanguageRight"));
  ASSERT_TRUE(Press(h, "ChooseLanguageRight"));
  EXPECT_EQ(ReadText("TitleText"), "Kuka pelaa?");
  ASSERT_TRUE(Press(h, "ChooseLanguageProceed"));
  h.Step(2);
  ASSERT_TRUE(Press(h, "__MIA"));
  EXPECT_TRUE(h.StepUntil(InBuildScene, 120));
}

TEST(PlayerSelectScene, TheKeysRollTheDrumAndReturnStartsTheEntryInTheMiddle) {
  sb::Harness h(Config());
  for (const char* n : {"ANNA", "BEN", "LEO", "MIA", "NOA"}) MakePlayer(h, n);
  OpenPicker(h);
  h.PressKey(sb::KeyCode::DownArrow);
  h.Step(30);
  sb::GameObject* middle = Ref::touchControl()->MiddleEntry();
  ASSERT_NE(middle, nullptr);
  const std::string picked = middle->name.substr(2);
  EXPECT_TRUE(Find("KeyFocusRing")->activeInHierarchy());
  h.PressKey(sb::KeyCode::Return);
  ASSERT_TRUE(h.StepUntil(InBuildScene, 120));
  EXPECT_EQ(Data::pI->playerName, picked);
}

TEST(PlayerSelectScene, TheDrumIsLaidOutAgainWhenTheWindowChangesSize) {
  sb::Harness h(Config());
  MakePlayer(h, "MIA");
  OpenPicker(h);
  EXPECT_NEAR(Find("__MIA")->GetComponent<sb::RectTransform>()->sizeDelta.x, std::floor(0.35f * 1280), 1);
  // With the name card open the scene waits: what is being typed stays.
  ASSERT_TRUE(Press(h, "__AddPlayer"));
  ASSERT_TRUE(h.StepUntil([] { return sb::Ui::focusedInputField() != nullptr; }, 120));
  h.TypeText("ilo");
  h.Resize(1920, 1080);
  h.Step(5);
  EXPECT_EQ(ReadText("NameField"), "ilo");
  ASSERT_TRUE(Press(h, "NameCloseButton"));
  h.Step(4);
  EXPECT_NEAR(Find("__MIA")->GetComponent<sb::RectTransform>()->sizeDelta.x, std::floor(0.35f * 1920), 1);
  h.Resize(1024, 768);
  h.Step(4);
  EXPECT_NEAR(Find("__MIA")->GetComponent<sb::RectTransform>()->sizeDelta.x, std::floor(0.35f * 1024), 1);
  ASSERT_TRUE(Press(h, "__MIA"));
  EXPECT_TRUE(h.StepUntil(InBuildScene, 120));
}

TEST(PlayerSelectScene, OnAPhoneTheBackKeyClosesTheNameCardFirstAndOnlyThenTheGame) {
  sb::HarnessConfig phone = Config(true);
  phone.platform = sb::RuntimePlatform::Android;
  sb::Harness h(phone);
  MakePlayer(h, "MIA");
  OpenPicker(h);
  ASSERT_TRUE(Press(h, "__AddPlayer"));
  ASSERT_TRUE(h.StepUntil([] { return Find("NamePanel")->activeInHierarchy(); }, 120));
  // The keyboard is closed by the back key first (the field lets go of it), then the card.
  h.PressKey(sb::KeyCode::Escape);
  h.PressKey(sb::KeyCode::Escape);
  h.Step(3);
  EXPECT_FALSE(h.world().quitRequested());
  EXPECT_FALSE(Find("NamePanel")->activeInHierarchy());
  h.PressKey(sb::KeyCode::Escape);
  EXPECT_TRUE(h.world().quitRequested());
}

TEST(PlayerSelectScene, ThePracticeProfileIsClearedWhenTheSceneLoads) {
  sb::Harness h(Config());
  MakePlayer(h, "_CustomPlayer", 9);
  MakePlayer(h, "MIA");
  OpenPicker(h);
  EXPECT_FALSE(sb::Directory::Exists(h.dataDir() + "/_CustomPlayer"));
  EXPECT_EQ(DrumNames(), (std::vector<std::string>{"__MIA", "__AddPlayer"}));
}

TEST(PlayerSelectScene, AutoplayWithoutAPlayerCreatesItsPlayerInThePickerAndTapsIt) {
  sb::Harness h(Config());
  MakePlayer(h, "MIA");
  WriteSettings(h, 0);  // the very first start: the autoplayer goes past the language choice as a child does
  OpenPicker(h);
  auto driver = app::MakeAutoplayer(1, 3);
  ASSERT_GE(playertest::RunDriver(h, *driver, 8000), 0);
  EXPECT_EQ(driver->levelsWon() + driver->levelsFailed(), 1);
  const playertest::Outcomes o = playertest::FromSkillFile(h, "AUTOPLAY");
  EXPECT_EQ(o.won + o.failed, 1);
  // A second run finds its player on the drum and taps it: no second folder.
  OpenPicker(h);
  auto again = app::MakeAutoplayer(1, 4);
  ASSERT_GE(playertest::RunDriver(h, *again, 8000), 0);
  const playertest::Outcomes o2 = playertest::FromSkillFile(h, "AUTOPLAY");
  EXPECT_EQ(o2.won + o2.failed, 2);
  std::vector<std::string> folders;
  for (const std::string& d : sb::Directory::GetDirectories(h.dataDir())) folders.push_back(sb::Path::GetFileName(d));
  EXPECT_EQ(folders, (std::vector<std::string>{"AUTOPLAY", "MIA"}));
}

}  // namespace

namespace {

// On a desktop the quit button is in the corner and ends the game; a phone has none (it is left the phone's way).
TEST(PlayerSelectScene, TheQuitButtonIsOnTheDesktopOnlyAndEndsTheGame) {
  {
    sb::Harness h(Config());
    OpenPicker(h);
    sb::GameObject* quit = Find("QuitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->activeInHierarchy());
    ASSERT_TRUE(Press(h, "QuitButton"));
    EXPECT_TRUE(h.world().quitRequested());
    EXPECT_TRUE(sb::LogRing::Contains("Shutting down..."));
  }
  {
    sb::Harness h(Config(true));
    OpenPicker(h);
    sb::GameObject* quit = Find("QuitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->activeInHierarchy());
  }
}

}  // namespace
