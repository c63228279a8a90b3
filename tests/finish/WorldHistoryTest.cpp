// The world history "History.dat": every recorded win moves the player one step, the tenth moves them on to the
// next world (with the world's ten stars), the replay button takes the step back, and a damaged first line costs
// neither the progress that can still be read nor the file itself.
#include "FinishFixture.hpp"
#include "progress/PlayPathUI.hpp"

namespace finish {
namespace {

SaveHistory* History() { return Data::scriptObject->GetComponent<SaveHistory>(); }

TEST(WorldHistory, TenWinsMoveThePlayerToTheNextWorld) {
  Finish g;
  g.Play();
  const char* levels[] = {"0_level1.dat", "0_level2.dat", "0_level3.dat", "1_level1.dat", "1_level2.dat",
                          "1_level3.dat", "2_level1.dat", "2_level2.dat", "2_level3.dat", "0_level4.dat"};
  int balanceBefore = 0;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(std::to_string(Data::pI->gameMode) + "_" + Data::pI->levelName, levels[n - 1]);
    balanceBefore = Data::pI->Stars;
    g.Win();
    ASSERT_EQ(g.History()[0], n < 10 ? "0_" + std::to_string(n) : std::string("1_0"));
    if (n < 10) {
      ASSERT_TRUE(g.Press("NextButton"));
      ASSERT_TRUE(g.NextScene());
    }
  }
  const std::vector<std::string> lines = g.History();
  ASSERT_EQ(lines.size(), 11u);
  // Each record: world (after this step), stars, exercise type, rank, mistakes, seconds, level file.
  EXPECT_TRUE(lines[1].starts_with("0_3_0_0_0_")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("_level1.dat")) << lines[1];
  EXPECT_TRUE(lines[4].starts_with("0_3_1_0_0_")) << lines[4];
  EXPECT_TRUE(lines[10].starts_with("1_3_0_0_0_")) << lines[10];
  EXPECT_TRUE(lines[10].ends_with("_level4.dat")) << lines[10];

  // The world's ten stars come with the step that completes it, saved at once; the panel counts the level's own.
  EXPECT_EQ(Data::pI->Stars, balanceBefore + 3 + SaveHistory::kWorldStars);
  EXPECT_EQ(g.Saved().stars, Data::pI->Stars);
  EXPECT_EQ(Finish::Balance(), std::to_string(balanceBefore + 3));
  ASSERT_TRUE(g.Press("NextButton"));
  ASSERT_TRUE(g.ThroughStore());
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(History()->ReturnCurrentWorld(), 1);
  EXPECT_EQ(History()->ReturnCurrentStep(), 1);
  EXPECT_EQ(Finish::Balance(), std::to_string(balanceBefore + 3 + SaveHistory::kWorldStars));
}

TEST(WorldHistory, ReplayingTheLevelThatCompletedAWorldGoesBackToItsLastStep) {
  Finish g;
  g.Play();
  // The player stands at the last step of world 2.
  sb::File::WriteAllLines(g.HistoryPath(), {"2_9", "2_3_0_0_0_5_level9.dat"});
  const int before = Data::pI->Stars;
  g.Win();
  EXPECT_EQ(g.History()[0], "3_0");
  EXPECT_EQ(Data::pI->Stars, before + 1 + 3 + SaveHistory::kWorldStars);  // a diamond, three stars, the world
  ASSERT_TRUE(g.Press("ReplayButton"));
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(g.History()[0], "2_9");
  EXPECT_EQ(g.History().size(), 3u);
  EXPECT_EQ(Data::pI->Stars, before);  // the world's stars go back with the level's
}

// A scene with a player, to call the history directly.
struct HistoryOnly {
  Finish g;
  HistoryOnly() { g.Play(); }
  void Write(std::vector<std::string> lines) { sb::File::WriteAllLines(g.HistoryPath(), lines); }
};

TEST(WorldHistory, ReplayStepsBackOneLevelWithinAWorldAndNeverBelowTheStart) {
  struct Case {
    const char* position;
    bool worldAnimation;  // the path says the level just won completed the world
    const char* after;
  };
  HistoryOnly t;
  for (Case c : {Case{"4_6", false, "4_5"}, Case{"4_1", false, "4_0"}, Case{"3_0", true, "2_9"},
                 Case{"3_0", false, "2_9"}, Case{"0_0", false, "0_0"}, Case{"0_0", true, "0_0"}}) {
    SCOPED_TRACE(c.position);
    t.Write({c.position, "record"});
    Data::scriptObject->GetComponent<PlayPathUI>()->playAnimation = c.worldAnimation;
    History()->RevertPlayedLevel();
    EXPECT_EQ(t.g.History(), (std::vector<std::string>{c.after, "record"}));
  }
}

TEST(WorldHistory, ReplayWithoutAHistoryFileIsLoggedAndTheLevelStillLoadsAgain) {
  Finish g;
  g.Play();
  g.Win();
  sb::File::Delete(g.HistoryPath());
  ASSERT_TRUE(g.Press("ReplayButton"));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("No history file to step back"));
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(Data::pI->levelName, "level1.dat");
}

TEST(WorldHistory, FirstLineReadings) {
  struct Case {
    const char* line;
    int world, step;  // step: the 1-based number of the level about to be played
    bool reads;
  };
  for (Case c : {Case{"0_0", 0, 1, true}, Case{"4_6", 4, 7, true}, Case{" 2_3 ", 2, 4, true}, Case{"5_2_x", 5, 3, true},
                 Case{"7", 0, 0, false}, Case{"", 0, 0, false}, Case{"3_", 3, 1, false}, Case{"x_5", 0, 6, false},
                 Case{"-1_2", 0, 3, false}, Case{"99999999999_1", 0, 2, false}, Case{"2_-4", 2, 1, false}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SaveHistory::ParseCurrentWorld(c.line), c.world);
    EXPECT_EQ(SaveHistory::ParseCurrentStep(c.line), c.step);
    EXPECT_EQ(SaveHistory::PositionReads(c.line), c.reads);
  }
}

TEST(WorldHistory, ACutFirstLineKeepsItsWorldAndTheFileIsKeptAside) {
  HistoryOnly t;
  // A write torn after "3_" used to stop the world from ever moving on again.
  t.Write({"3_", "3_2_0_0_1_12_level4.dat"});
  for (int n = 1; n <= 2; ++n) History()->WriteHistoryFile();
  const std::vector<std::string> lines = t.g.History();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "3_2");
  EXPECT_EQ(lines[1], "3_2_0_0_1_12_level4.dat");
  EXPECT_TRUE(sb::File::Exists(t.g.HistoryPath() + ".damaged-1"));
  EXPECT_EQ(sb::File::ReadAllLines(t.g.HistoryPath() + ".damaged-1")[0], "3_");
  EXPECT_FALSE(sb::File::Exists(t.g.HistoryPath() + ".damaged-2"));  // the second write read a sound line
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("History file position '3_' could not be read"));
}

TEST(WorldHistory, AnEmptyFileStartsOverFromTheFirstWorld) {
  HistoryOnly t;
  sb::File::WriteAllText(t.g.HistoryPath(), "");
  History()->WriteHistoryFile();
  const std::vector<std::string> lines = t.g.History();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "0_1");
  EXPECT_FALSE(sb::File::Exists(t.g.HistoryPath() + ".damaged-1"));  // nothing in it to keep
}

TEST(WorldHistory, AFileWrittenWithCarriageReturnsReadsTheSame) {
  HistoryOnly t;
  sb::File::WriteAllText(t.g.HistoryPath(), "4_6\r\n4_2_0_0_1_9_level3.dat\r\n");
  EXPECT_EQ(History()->ReturnCurrentWorld(), 4);
  EXPECT_EQ(History()->ReturnCurrentStep(), 7);
  History()->WriteHistoryFile();
  const std::vector<std::string> lines = t.g.History();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "4_7");
  EXPECT_EQ(lines[1], "4_2_0_0_1_9_level3.dat");
  EXPECT_EQ(sb::File::ReadAllText(t.g.HistoryPath()).find('\r'), std::string::npos);
}

TEST(WorldHistory, ResettingToWorldZeroKeepsTheRecords) {
  HistoryOnly t;
  t.Write({"6_4", "a", "b"});
  History()->ReturnToWorldZero();
  EXPECT_EQ(t.g.History(), (std::vector<std::string>{"0_0", "a", "b"}));
}

TEST(WorldHistory, AFailedWriteIsLoggedAndTheOldFileStaysWhole) {
  HistoryOnly t;
  t.Write({"0_4", "r"});
  sb::File::FailNextWritesForTesting(1);
  History()->WriteHistoryFile();
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Couldn't write history file: Module: SaveHistory. Error: "));
  EXPECT_EQ(t.g.History(), (std::vector<std::string>{"0_4", "r"}));
}

}  // namespace
}  // namespace finish
