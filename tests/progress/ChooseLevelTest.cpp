// The adaptive level choice: which exercise type takes its turn, the easier offers by rank and run of play,
// and the next file of a rank read from the results log.
#include <gtest/gtest.h>

#include <set>

#include "PlayerWorld.hpp"

namespace {

// In blocks of three wins, the turn in each row goes to the first type with the fewest blocks
// finished. Wins 3,2,0 make blocks 1,0,0, so type 1 stays until its third win; 3,3,3 is level
// again and goes back to type 0.
TEST(ChooseLevel, ExerciseTypesTakeTurnsInBlocksOfThreeWins) {
  struct Case {
    int wins0, wins1, wins2, chosen;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 1}, {3, 2, 0, 1},
      {3, 3, 0, 2}, {3, 3, 2, 2},  // type 1's 3 is a multiple and not fewer than type 0's; type 2's 2 is no multiple
      {6, 3, 3, 1},                // 3 is fewer than 6
      {3, 3, 3, 0}, {6, 6, 6, 0}, {6, 6, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wins0 << "," << c.wins1 << "," << c.wins2);
    PlayerWorld w;
    w.pI->PlayerData[0][2] = c.wins0;
    w.pI->PlayerData[1][2] = c.wins1;
    w.pI->PlayerData[2][2] = c.wins2;
    w.chooser->GetFileName();
    EXPECT_EQ(w.pI->gameMode, c.chosen);
    EXPECT_TRUE(w.pI->gamePlay);
  }
}

TEST(ChooseLevel, HigherRanksAreOfferedEasierLevelsByTheRunOfPlay) {
  // Offered rank for stored rank r (columns 0..5) at s levels passed (rows 0..8).
  const int offered[9][6] = {
      {0, 1, 1, 2, 3, 3}, {0, 1, 2, 3, 3, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 1, 2, 3, 3}, {0, 1, 2, 3, 4, 5},
      {0, 1, 2, 3, 3, 4}, {0, 1, 1, 2, 3, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 3, 4},
  };
  for (int s = 0; s <= 8; ++s) {
    for (int r = 0; r <= 5; ++r) {
      SCOPED_TRACE(testing::Message() << "s " << s << ", r " << r);
      PlayerWorld w;
      // No wins are set, so type 0 has the turn and its stored rank is the one the offer starts
      // from.
      w.pI->PlayerData[0][0] = r;
      w.pI->sequenceState = s;
      w.chooser->GetFileName();
      EXPECT_EQ(w.pI->rank, offered[s][r]);
      const bool easier = offered[s][r] < r;
      EXPECT_EQ(w.pI->easyLevel, easier);
      // The line about rank 3 belongs to s of 0, 1, 3 and 6, even where 3 is just one step down.
      // Rank 4 is offered 3 both at s 0 and at s 5, but s 5 logs the one-step line.
      const bool fromThree = easier && r >= 4 && offered[s][r] == 3 && (s == 1 || s % 3 == 0);
      EXPECT_EQ(sb::LogRing::Contains("Will offer easier level from rank 3."), fromThree);
      EXPECT_EQ(sb::LogRing::Contains("Will offer one step easier level."), easier && !fromThree);
    }
  }
}

// Sections are headed type_rank and hold the newest record first. A win leads to the next level, a
// single failure repeats the level, and two failures in a row of the same level move on. Where no
// usable record is found the rank begins at level 1.
TEST(ChooseLevel, NextFileOfARankFollowsTheResultsLog) {
  struct Case {
    const char* what;
    const char* log;  // nullptr: no log at all
    const char* next;
  };
  const Case cases[] = {
      {"a new player", nullptr, "level1.dat"},
      {"no section of this rank", "1_0\n+level4\nEnd_Of_File\n", "level1.dat"},
      {"a section without a record", "0_0\n1_0\n+level4\nEnd_Of_File\n", "level1.dat"},
      {"a section ending the file", "1_0\n+level4\n0_0\n", "level1.dat"},
      {"a win of level 3", "0_0\n+level3\n-level2\nEnd_Of_File\n", "level4.dat"},
      {"a failure of level 4 after a win of 3", "0_0\n-level4\n+level3\nEnd_Of_File\n", "level4.dat"},
      {"two failures of level 4", "0_0\n-level4\n-level4\nEnd_Of_File\n", "level5.dat"},
      {"a failure on the last line", "0_0\n-level4", "level4.dat"},
      {"an empty line before the record", "0_0\n\n+level6\nEnd_Of_File\n", "level7.dat"},
      {"lines of neither kind are passed over", "0_0\nnote\n+level6\nEnd_Of_File\n", "level7.dat"},
      {"CRLF line ends", "0_0\r\n-level4\r\n-level4\r\nEnd_Of_File\r\n", "level5.dat"},
      {"a record without a number", "0_0\n+level\nEnd_Of_File\n", "level1.dat"},
      {"a record that is not a level", "0_0\n+stage3\nEnd_Of_File\n", "level1.dat"},
      {"a record with a broken number", "0_0\n-level4x\nEnd_Of_File\n", "level1.dat"},
      {"a record of level 0", "0_0\n-level0\nEnd_Of_File\n", "level1.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerWorld w;
    if (c.log) {
      sb::Directory::CreateDirectory(w.Folder());
      sb::File::WriteAllText(w.LogFile(), c.log);
    }
    std::string next;
    // CheckNextLevel is called directly, so the type and rank that GetFileName would have settled
    // first are set by hand.
    w.pI->gameMode = 0;
    w.pI->rank = 0;
    w.chooser->CheckNextLevel(next);
    EXPECT_EQ(next, c.next);
  }
}

TEST(ChooseLevel, AfterTheLastLevelOfARankTheFirstComesAgain) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  // A win of level 15 asks for level 16, which this rank does not have.
  sb::File::WriteAllText(w.LogFile(), "0_0\n+level15\nEnd_Of_File\n");
  w.chooser->GetFileName();
  EXPECT_EQ(w.pI->levelName, "level1.dat");
  EXPECT_TRUE(sb::LogRing::Contains("Caught overflow exception in level index, will revert to first level!"));
  EXPECT_EQ(w.pI->filePath, sb::Application::levelsPath() + "/0_level0/level1.dat");
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("level1.dat, file: " + w.pI->filePath));
}

TEST(ChooseLevel, PathNamesTheFolderOfTypeAndOfferedRank) {
  PlayerWorld w;
  // Wins of 3,0,0 give type 1 the turn, and at s 2 its rank 4 is not lowered, hence the folder
  // 1_level4. The newest record is a single failure of level 9, so level 9 comes again.
  w.pI->PlayerData[0][2] = 3;
  w.pI->PlayerData[1][0] = 4;
  w.pI->PlayerData[1][1] = 5;
  w.pI->sequenceState = 2;
  sb::Directory::CreateDirectory(w.Folder());
  sb::File::WriteAllText(w.LogFile(), "1_4\n-level9\n+level8\nEnd_Of_File\n");
  w.chooser->GetFileName();
  EXPECT_EQ(w.pI->filePath, sb::Application::levelsPath() + "/1_level4/level9.dat");
  EXPECT_TRUE(sb::LogRing::Contains("Will gain level"));
}

TEST(ChooseLevel, PracticeKeepsItsTypeAndRankAndCanPickEveryLevel) {
  PlayerWorld w;
  w.pI->customMode = true;
  w.pI->gameMode = 2;
  w.pI->rank = 4;  // 15 levels
  w.pI->PlayerData[0][2] = 5;
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) {
    // Set anew each round so that every call meets a state which outside practice would lower rank
    // 4 to 3. The 5 wins would likewise give the turn to type 0.
    w.pI->sequenceState = 1;
    w.chooser->GetFileName();
    ASSERT_EQ(w.pI->gameMode, 2);
    ASSERT_EQ(w.pI->rank, 4);
    seen.insert(w.pI->levelName);
  }
  // If the levels are drawn evenly, 400 draws miss one of the 15 less than once in ten billion
  // runs, so a failure here points to the range and not to luck.
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_TRUE(seen.count("level15.dat"));
  EXPECT_FALSE(seen.count("level16.dat"));
}

TEST(ChooseLevel, ATypeOrRankWithoutLevelsIsAnError) {
  PlayerWorld w;
  w.pI->customMode = true;
  w.pI->gameMode = 0;
  // Practice keeps the rank as given, so 6, past the highest rank of 5, reaches the lookup. It
  // must throw there and not fall back to level 1 as a broken log does.
  w.pI->rank = 6;
  EXPECT_THROW(w.chooser->GetFileName(), std::out_of_range);
}

}  // namespace
