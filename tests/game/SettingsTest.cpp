// The shared settings: Settings.dat made, completed and repaired at the building scene's start (a damaged file
// never stops the game), the settings taking effect in the level, the review counter, the language arrows and a
// failed write.
#include "GameFixture.hpp"
#include "playerselect/Languages.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/GameSettings.hpp"

namespace gametest {
namespace {

// The path comes from the game's own harness, so a test writes the very file that this game will
// read, and two games in one test each ask their own harness.
std::string SettingsFile(const Game& g) { return g.h.dataDir() + "/Settings.dat"; }

// Each case plants its file before Play, which reads it, and then checks four results of that one
// start: the values in memory, the built level, the file left on disk and the log.
TEST(SettingsFile, EveryDamagedFileStartsTheLevelAndIsRepaired) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file at all
    // Entry i is line i + 1 of the file. Entry 4 is the language, where 0 means not chosen, and
    // entry 8 is the review counter, so a changed order of lines would break these rows.
    std::array<int, 10> read;
    // This is also empty for the first start, where the file is made anew and nothing counts as
    // repaired.
    const char* repaired;  // the log's account, empty when the file is sound
  };
  const Case cases[] = {
      {"first start", nullptr, {1, 1, 1, 1, 0, 1, 1, 1, 0, 1}, ""},
      {"sound file", "1\n1\n1\n0\n3\n0\n1\n0\n9\n0\n", {1, 1, 1, 0, 3, 0, 1, 0, 9, 0}, ""},
      {"older file with five lines", "1\n1\n1\n0\n2\n", {1, 1, 1, 0, 2, 1, 1, 1, 0, 1},
       "Settings.dat repaired: lines 6 to 10 added with the defaults."},
      {"empty file", "", {1, 1, 1, 1, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: empty file filled with the defaults."},
      {"more than ten lines", "1\n1\n1\n0\n3\n0\n1\n0\n9\n0\n5\n6\n", {1, 1, 1, 0, 3, 0, 1, 0, 9, 0},
       "Settings.dat repaired: lines past the tenth removed."},
      {"a line that is no number", "1\n1\n1\n0\nfi\n0\n0\n0\n0\n0\n", {1, 1, 1, 0, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: line 5 and after set to the defaults."},
      {"a number with junk after it", "1\n1\n1\n0\n2x\n0\n0\n0\n0\n0\n", {1, 1, 1, 0, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: line 5 and after set to the defaults."},
      {"a blank line", "1\n1\n\n0\n2\n0\n0\n0\n0\n0\n", {1, 1, 1, 1, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: line 3 and after set to the defaults."},
      {"CRLF line ends", "1\r\n1\r\n1\r\n0\r\n3\r\n0\r\n1\r\n0\r\n9\r\n0\r\n", {1, 1, 1, 0, 3, 0, 1, 0, 9, 0},
       "Settings.dat repaired: CRLF line ends."},
      {"language out of range", "1\n1\n1\n1\n7\n1\n1\n1\n0\n1\n", {1, 1, 1, 1, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: language 7 set to not chosen."},
      {"negative language", "1\n1\n1\n1\n-1\n1\n1\n1\n0\n1\n", {1, 1, 1, 1, 0, 1, 1, 1, 0, 1},
       "Settings.dat repaired: language -1 set to not chosen."},
      {"a switch neither on nor off", "1\n1\n1\n5\n1\n1\n1\n1\n0\n1\n", {1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
       "Settings.dat repaired: line 4 (5) set to 1."},
      {"a number too big for the game", "1\n1\n1\n1\n99999999999999999999\n1\n1\n1\n0\n1\n",
       {1, 1, 1, 1, 0, 1, 1, 1, 0, 1}, "Settings.dat repaired: line 5 and after set to the defaults."},
      {"blanks around numbers", " 1\n1 \n\t1\n1\n+2\n1\n1\n1\n0\n1\n", {1, 1, 1, 1, 2, 1, 1, 1, 0, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.Record({0});
    if (c.file) sb::File::WriteAllText(SettingsFile(g), c.file);
    // The log is shared by all the cases, so without this a repair message from an earlier case
    // could satisfy or spoil the checks below.
    sb::LogRing::Clear();
    g.Play();
    ASSERT_TRUE(Data::settings);
    EXPECT_EQ(Data::settings->settings, c.read);
    EXPECT_TRUE(Data::gridMembers) << "the level was built";
    // The file now holds the values in force, ten lines with the platform's line end.
    std::string expected;
    for (int v : c.read) expected += std::to_string(v) + "\n";
    // Blanks and a plus sign count as sound, so the last case must keep its exact text, " 1" and
    // "+2" included, and not be rewritten as plain numbers.
    if (c.file && !*c.repaired) expected = c.file;  // a sound file is left as it is
    EXPECT_EQ(sb::File::ReadAllText(SettingsFile(g)), expected);
    if (*c.repaired)
      EXPECT_TRUE(sb::LogRing::Contains(c.repaired));
    else
      EXPECT_FALSE(sb::LogRing::ContainsSubstring("Settings.dat repaired"));
  }
}

TEST(SettingsFile, NamesTheFaultInTheGameSettingsLogLine) {
  Game g;
  g.Record({0});
  sb::File::WriteAllText(SettingsFile(g), "1\n1\n1\n1\n0\n1\n1\n1\n0\n1\n1\n");
  g.Play();
  EXPECT_TRUE(
      sb::LogRing::Contains("Error on module GameSettings, GetSettings. Error; the file has 11 lines, only 10 are read"));
  Game g2;
  g2.Record({0});
  sb::File::WriteAllText(SettingsFile(g2), "1\n1\n\x01zz\n");
  g2.Play();
  EXPECT_TRUE(sb::LogRing::Contains(
      "Error on module GameSettings, GetSettings. Error; line 3 is not a whole number (\"?zz\")"));
}

TEST(SettingsInTheLevel, HintsOffGivesNoHintsSoundsAndEffectsFollowTheirs) {
  Game g;
  g.Record({0}, {1});
  sb::File::WriteAllText(SettingsFile(g), "1\n1\n1\n0\n1\n0\n0\n1\n0\n1\n");
  g.Play();
  EXPECT_FALSE(Data::effects->enableHints);
  EXPECT_FALSE(Data::effects->enableLaser);
  EXPECT_FALSE(Data::sounds->sounds);
  // Two quick mistakes and a long wait, and no cell or block is ever marked.
  g.TapCell(1, 1);
  g.TapCell(0, 1);
  const int before = sb::Time::frameCount();
  for (int second = 0; second < 25; ++second) {
    g.h.Step(kFramesPerSecond);
    for (const auto& o : g.h.world().objects())
      if (auto* info = o->GetComponent<PieceInfo>()) {
        ASSERT_FALSE(info->highlighted) << o->name << ", second " << second;
      }
  }

  // This proves that the 25 seconds really ran; otherwise the loop above could find no marked
  // piece simply because time stood still.
  EXPECT_GE(sb::Time::frameCount() - before, 25 * kFramesPerSecond);

  // With hints on (the default) the same play brings a hint.
  Game on;
  // The counterpart run uses the same record and the same two taps. It shows that this play does
  // call for a hint, so the silence above comes from the switch and not from the set-up.
  on.Record({0}, {1});
  on.Play();
  EXPECT_TRUE(Data::effects->enableHints);
  on.TapCell(1, 1);
  on.TapCell(0, 1);
  on.h.Step(5);
  EXPECT_TRUE(Game::Hints()->highlighted);

}

TEST(SettingsComponent, ReviewPromptOnTheSeventhToThirteenthLoadAndNeverAfterItWasGiven) {
  sb::Harness h;
  auto* s = sb::GameObject::Create("ScriptObject")->AddComponent<GameSettings>();
  s->GetSettings();
  std::vector<int> shown;
  // Each call stands for one load: it raises the counter in entry 8 and answers whether the button
  // shows. The counter starts at 0, so the seventh call is the first to say yes and the fourteenth
  // says no again.
  for (int load = 1; load <= 20; ++load)
    if (s->ViewReviewButton()) shown.push_back(load);
  EXPECT_EQ(shown, (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
  // Giving the review moves the counter straight to 100, far past the range of 7 to 13, so no
  // later load can bring the button back.
  s->ReviewGiven();
  EXPECT_EQ(s->settings[8], 100);
  for (int load = 0; load < 5; ++load) EXPECT_FALSE(s->ViewReviewButton());
  EXPECT_EQ(s->settings[8], 100) << "the counter stops at 100";
  // A second component has no values in memory yet, so the 100 it finds must come from the file.
  auto* again = sb::GameObject::Create("Again")->AddComponent<GameSettings>();
  again->GetSettings();
  EXPECT_EQ(again->settings[8], 100) << "written to the file";
}

TEST(SettingsComponent, LanguageArrowsWrapAndWriteTheFile) {
  sb::Harness h;
  auto* s = sb::GameObject::Create("ScriptObject")->AddComponent<GameSettings>();
  s->GetSettings();
  int changed = -1;
  s->onLanguageChanged = [&](int l) { changed = l; };
  struct Step {
    int from;
    bool right;
    int to;
  };
  // The arrows go round 1, 2 and 3 only. 0, not chosen, is a place to start from but never to land
  // on: right leads from 0 to 1, and left leads from 0 to 3.
  const Step steps[] = {{0, true, 1}, {1, true, 2}, {3, true, 1}, {1, false, 3}, {0, false, 3}, {2, false, 1}};
  for (const Step& st : steps) {
    SCOPED_TRACE(std::to_string(st.from) + (st.right ? " right" : " left"));
    // The start is set directly, so no step depends on where the one before it ended.
    s->settings[4] = st.from;
    st.right ? s->LanguageRight() : s->LanguageLeft();
    EXPECT_EQ(s->ReturnLanguage(), st.to);
    EXPECT_EQ(changed, st.to);
    EXPECT_EQ(lang::Language(), st.to) << "the texts follow at once";
    EXPECT_EQ(sb::File::ReadAllLines(s->FilePath()).at(4), std::to_string(st.to));
  }
}

TEST(SettingsComponent, TogglesFlipWriteAndApplyAndAFailedWriteKeepsTheOldFile) {
  sb::Harness h;
  auto* o = sb::GameObject::Create("ScriptObject");
  auto* effects = o->AddComponent<Effects>();
  auto* s = o->AddComponent<GameSettings>();
  s->GetSettings();
  s->ApplySettings();
  EXPECT_TRUE(effects->enableHints);
  s->ToggleHints();
  EXPECT_FALSE(effects->enableHints);
  s->ToggleLaser();
  EXPECT_FALSE(effects->enableLaser);
  s->ToggleSounds();
  s->ToggleMusic();
  s->ToggleFeedback();
  EXPECT_EQ(sb::File::ReadAllText(s->FilePath()), "1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n");
  s->ToggleHints();
  EXPECT_TRUE(effects->enableHints);

  sb::File::FailNextWritesForTesting(1);
  s->ToggleHints();  // the disk is full: the game goes on, the old file stays whole
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on module Gamesettings, WriteSettings. Error: "));
  EXPECT_FALSE(effects->enableHints);
  EXPECT_EQ(sb::File::ReadAllText(s->FilePath()), "1\n1\n1\n0\n0\n1\n0\n0\n0\n0\n");
}

// A press clicks when sounds are on either before or after it. That is why switching them off (the
// third click) and back on (the fourth) are both heard, while the two presses in between add
// nothing.
TEST(SettingsComponent, EachPressClicksOnceAndNeverWhileSoundsAreOff) {
  sb::Harness h;
  auto* s = sb::GameObject::Create("ScriptObject")->AddComponent<GameSettings>();
  s->GetSettings();
  int clicks = 0;
  s->selectSound = [&] { ++clicks; };
  s->ToggleHints();
  s->LanguageRight();
  EXPECT_EQ(clicks, 2);
  s->ToggleSounds();  // off: the click of the press itself, then silence
  EXPECT_EQ(clicks, 3);
  s->ToggleHints();
  s->LanguageLeft();
  EXPECT_EQ(clicks, 3);
  s->ToggleSounds();  // back on: heard at once
  EXPECT_EQ(clicks, 4);
}

}  // namespace
}  // namespace gametest
