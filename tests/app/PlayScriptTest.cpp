// Play scripts: every line is checked before anything runs, and a script plays the game through the real input
// path, one step after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayersTest.hpp"
#include "app/App.hpp"
#include "app/PlayScript.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

using app::ScriptStep;
using K = app::ScriptStep::Kind;

// The script text mixes line ends, blanks, comments and optional parts on purpose, and the checks
// below show which of them reach the step and which are dropped.
TEST(PlayScript, ReadsEveryStepWithCommentsBlankLinesAndWindowsLineEnds) {
  // The first three bytes are a UTF-8 byte order mark, which some editors put at the start of a
  // text file. The parser has to skip it, or the opening comment would not begin with its '#'.
  const std::string text =
      "\xEF\xBB\xBF# a session of Mia's\r\n"
      "\r\n"
      "wait 90\r\n"
      "  tap   Main Camera   # names may hold blanks\r\n"
      "tapxy 640.5 -2\n"
      "press CheckButton\n"
      "drag 1 2 +3 4 30\n"
      "key ESCAPE\n"
      "wait 0\n"
      "log the first layer is done\n"
      "log";  // no line end at the very end
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(app::ParsePlayScript(text, steps, error)) << error;
  // Eleven lines give nine steps, because the comment line and the blank line make none. This is
  // an ASSERT because the checks below index up to steps[8].
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].kind, K::Wait);
  EXPECT_EQ(steps[0].frames, 90);
  // Skipped lines still count, so the first step carries the line number that a text editor would
  // show.
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].kind, K::Tap);
  // Blanks inside the name stay, while those around it and the trailing comment go.
  EXPECT_EQ(steps[1].name, "Main Camera");
  EXPECT_EQ(steps[2].kind, K::TapXY);
  EXPECT_EQ(steps[2].from, sb::Vector2(640.5f, -2));
  EXPECT_EQ(steps[3].kind, K::Press);
  EXPECT_EQ(steps[3].name, "CheckButton");
  EXPECT_EQ(steps[4].kind, K::Drag);
  EXPECT_EQ(steps[4].from, sb::Vector2(1, 2));
  // The script writes this x as "+3", so a leading plus sign is accepted.
  EXPECT_EQ(steps[4].to, sb::Vector2(3, 4));
  EXPECT_EQ(steps[4].frames, 30);
  EXPECT_EQ(steps[5].kind, K::Key);
  // Key names match whatever their case. Step words do not: the next test has "Tap" refused.
  EXPECT_EQ(steps[5].key, sb::KeyCode::Escape);
  // A wait may be zero frames long, but a drag may not, as "drag 1 2 3 4 0" in the next test
  // shows.
  EXPECT_EQ(steps[6].frames, 0);
  EXPECT_EQ(steps[7].kind, K::Log);
  EXPECT_EQ(steps[7].name, "the first layer is done");
  // A bare "log" is valid and logs an empty text, whereas tap, press and type without their text
  // are errors.
  EXPECT_EQ(steps[8].name, "");
  EXPECT_EQ(steps[8].line, 11);
}

TEST(PlayScript, AMalformedLineIsAnErrorThatNamesTheLine) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Each `says` is only a part of the expected message. Among the numbers, "nan" is refused
  // although C's own number parsing takes it, 99999999999 does not fit in 32 bits, and 216001
  // would fit but is still too long a wait.
  const Case cases[] = {
      {"jump 3", "unknown step 'jump'"},
      {"Tap grid_X0_Z0_Y1", "unknown step 'Tap'"},
      {"tap", "tap needs the name"},
      {"press   ", "press needs the name"},
      {"tapxy 10", "tapxy needs two numbers"},
      {"tapxy ten 10", "tapxy needs two numbers"},
      {"tapxy 1 2 3", "tapxy needs two numbers"},
      {"tapxy nan 2", "tapxy needs two numbers"},
      {"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2"},
      {"drag 1 2 3 x 10", "four numbers"},
      {"drag 1 2 3 4 0", "whole number of frames from 1"},
      {"key", "key needs one key name"},
      {"key banana", "unknown key 'banana'"},
      {"wait", "wait needs a whole number"},
      {"wait -1", "wait needs a whole number"},
      {"wait 1.5", "wait needs a whole number"},
      {"wait 99999999999", "wait needs a whole number"},
      {"wait 216001", "wait needs a whole number"},
      {"type", "type needs the text"},
      {"type    # only a comment", "type needs the text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptStep> steps;
    std::string error;
    // The case goes on the third line, after a good step and a comment and before another good
    // step.
    EXPECT_FALSE(app::ParsePlayScript(std::string("wait 1\n# fine so far\n") + c.line + "\nwait 2\n", steps, error));
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // "wait 1" was well formed, yet it must not be left in the list: a script is taken whole or
    // not at all.
    EXPECT_TRUE(steps.empty());
  }
}

TEST(PlayScript, TypeTakesTheRestOfTheLineAsText) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(app::ParsePlayScript("type Äiti  Öljy   # the child's name\ntype x\n", steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, K::Type);
  // Both blanks between the words survive, as do the letters outside ASCII. Only the blanks before
  // the '#' are cut.
  EXPECT_EQ(steps[0].name, "Äiti  Öljy");
  EXPECT_EQ(steps[1].name, "x");
}

TEST(PlayScript, ABadOrMissingFileIsRefusedBeforeAnythingRuns) {
  const std::string dir = testing::TempDir();
  std::string error;
  EXPECT_EQ(app::MakeScriptPlayer(dir + "/no-such-script.txt", error), nullptr);
  EXPECT_NE(error.find("no-such-script.txt"), std::string::npos) << error;

  const std::string bad = dir + "/sb-bad-script.txt";
  sb::File::WriteAllText(bad, "wait 10\ntap grid_X0_Z0_Y1\nwiat 5\n");
  EXPECT_EQ(app::MakeScriptPlayer(bad, error), nullptr);
  EXPECT_NE(error.find("sb-bad-script.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("line 3: unknown step 'wiat'"), std::string::npos) << error;
}

// Goes through a real file in the harness's data folder, as MakeScriptPlayer takes a path.
// GoogleTest's ASSERT macros need a function that returns void, so a refused script only records a
// failure here and returns null. Callers must check the pointer before using it.
std::unique_ptr<app::Driver> ScriptFrom(sb::Harness& h, const std::string& text) {
  const std::string path = h.dataDir() + "/session.txt";
  sb::File::WriteAllText(path, text);
  std::string error;
  auto driver = app::MakeScriptPlayer(path, error);
  EXPECT_NE(driver, nullptr) << error;
  return driver;
}

// The worked example of the level format: two blocks on the first layer, a third on top of the first.
TEST(PlayScript, AScriptTapsALevelToVictory) {
  sb::Harness h(playertest::Config(playertest::kFixtureLevels));
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Mia", error)) << error;
  auto driver = ScriptFrom(h,
                           "wait 90               # the opening zoom\n"
                           "tap grid_X0_Z0_Y1\n"
                           "wait 30\n"
                           "tap grid_X1_Z1_Y1\n"
                           "wait 30               # the block rises into its place\n"
                           "tap ModelPieceY1X0Z0  # on top of the first block\n"
                           "wait 40\n"
                           "log the model is built\n"
                           "press CheckButton\n"
                           "wait 10\n");
  ASSERT_NE(driver, nullptr);
  // The waits alone add up to 90 + 30 + 30 + 40 + 10 = 200 frames, and the taps and the press add
  // a few more, so 1000 leaves ample room.
  ASSERT_GE(playertest::RunDriver(h, *driver, 1000), 0);
  ASSERT_TRUE(Data::scriptObject);
  EXPECT_TRUE(Data::scriptObject->GetComponent<VictoryCheck>()->won);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_TRUE(sb::LogRing::Contains("the model is built"));
  // The win is checked in three places: the scene's VictoryCheck, the driver's own count and the
  // player's saved skill file.
  EXPECT_EQ(driver->levelsWon(), 1);
  EXPECT_EQ(playertest::FromSkillFile(h, "Mia").won, 1);
}

TEST(PlayScript, ATapOnSomethingThatIsNotThereIsLoggedAndTheScriptGoesOn) {
  sb::Harness h(playertest::Config(playertest::kFixtureLevels));
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Mia", error)) << error;
  // Both bad names parse without complaint, since only the running game can tell that they are
  // missing. The good tap after them shows that the script carried on.
  auto driver = ScriptFrom(h,
                           "wait 90\n"
                           "tap grid_X9_Z9_Y1\n"
                           "press NoSuchButton\n"
                           "tap grid_X0_Z0_Y1\n"
                           "wait 30\n"
                           "log still playing\n");
  ASSERT_NE(driver, nullptr);
  ASSERT_GE(playertest::RunDriver(h, *driver, 1000), 0);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Play script line 2: no object named 'grid_X9_Z9_Y1' to tap"));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Play script line 3: no interface element 'NoSuchButton'"));
  EXPECT_TRUE(sb::LogRing::Contains("still playing"));
  EXPECT_EQ(Data::placedTotalMembers, 1);  // the tap after them landed
}

// A script's `key` takes every letter, digit and named key, and `key f11` toggles full screen as the key does.
TEST(PlayScript, KeyTakesEveryKeyAndF11TogglesFullScreen) {
  std::string text;
  // The script is built from the key list itself, so a name added there is covered without
  // changing this test.
  for (std::string_view n : sb::KeyNames()) text += "key " + std::string(n) + "\n";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(app::ParsePlayScript(text, steps, error)) << error;
  EXPECT_EQ(steps.size(), sb::KeyNames().size());

  sb::Harness h;
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  auto driver = ScriptFrom(h, "key f11\nwait 2\n");
  ASSERT_NE(driver, nullptr);
  playertest::RunDriver(h, *driver, 100);
  EXPECT_TRUE(sb::Screen::fullScreen());
}

// Each step waits for the input of the one before: the tap's press and release are two frames, then the wait.
TEST(PlayScript, EachStepStartsWhenTheInputBeforeItHasBeenDelivered) {
  sb::Harness h;
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  auto driver = ScriptFrom(h, "tapxy 10 10\nwait 3\ndrag 10 10 50 10 4\nkey space\n");
  ASSERT_NE(driver, nullptr);
  // 2 (tap) + 3 (wait) + 6 (drag: press, 4 moves, release) + 2 (key) frames of input.
  EXPECT_EQ(playertest::RunDriver(h, *driver, 100), 13);
}

// A whole first visit by script: the add-player entry, the name typed as a keyboard types it, then the new name.
TEST(PlayScript, AScriptMakesAPlayerInThePickerAndStartsAsThem) {
  sb::Harness h(playertest::Config(playertest::kFixtureLevels));
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  // The name is typed in small letters but the entry pressed is __ILONA, because the picker stores
  // names in capitals. The short wait after Return lets the new entry appear before it is pressed.
  auto driver = ScriptFrom(h,
                           "wait 2\n"
                           "press ChooseLanguageProceed  # the very first start asks for the language\n"
                           "press __AddPlayer\n"
                           "wait 45               # the entry answers after half a second\n"
                           "type ilona\n"
                           "key return\n"
                           "wait 3\n"
                           "press __ILONA\n"
                           "wait 60\n");
  ASSERT_NE(driver, nullptr);
  // Finishing proves little by itself, because a press on a missing element is only logged and the
  // script goes on. The folder, the scene and the player's name below show that each stage worked.
  ASSERT_GE(playertest::RunDriver(h, *driver, 1000), 0);
  EXPECT_TRUE(sb::Directory::Exists(h.dataDir() + "/ILONA"));
  ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  ASSERT_NE(Data::pI, nullptr);
  EXPECT_EQ(Data::pI->playerName, "ILONA");
}

}  // namespace
