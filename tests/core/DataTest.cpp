// The shared state's setters and resets: the combo, the mistakes that fail a level at exactly the limit, and
// the per-level reset.
#include <gtest/gtest.h>

#include "../progress/PlayerWorld.hpp"

namespace {

// Reads entry 3 of the current game mode's row, the count that goes up when a level is failed.
int Failures(PlayerWorld& w) { return w.pI->PlayerData[w.pI->gameMode][3]; }

TEST(DataSetters, TheFifthMistakeFailsTheLevelExactlyOnce) {
  PlayerWorld w;
  w.pI->levelName = "level4.dat";
  Data::combo = 3;
  // The mistakes are added one at a time because the failure hangs on the value landing on 5, as
  // the next test shows with a jump to 100.
  for (int i = 1; i <= 4; ++i) Data::mistakes += 1;
  EXPECT_EQ(Failures(w), 0);
  EXPECT_EQ(Data::Combo, 0);  // a mistake ends the run
  Data::mistakes += 1;
  EXPECT_EQ(Failures(w), 1);
  // The failed level is logged with a minus sign and without its ".dat" ending, ahead of the end
  // marker.
  EXPECT_EQ(sb::File::ReadAllLines(w.LogFile()), (std::vector<std::string>{"0_0", "-level4", "End_Of_File"}));
  Data::mistakes += 1;  // a sixth (a late check) fails nothing more
  EXPECT_EQ(Failures(w), 1);
}

TEST(DataSetters, OnlyReachingTheLimitExactlyFails) {
  struct Case {
    const char* what;
    int value;
    bool practice, recorded;
    int failures;
  };
  const Case cases[] = {
      {"a skipped level sets 100 directly", 100, false, true, 0},
      {"the limit itself", 5, false, true, 1},
      {"practice never fails", 5, true, true, 0},
      {"a level whose results are not recorded", 5, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps the failure count and the log file of one case out of the
    // next.
    PlayerWorld w;
    w.pI->customMode = c.practice;
    w.pI->gamePlay = c.recorded;
    Data::mistakes = c.value;
    EXPECT_EQ(Data::Mistakes, c.value);
    EXPECT_EQ(Failures(w), c.failures);
    // The log file appears only together with a counted failure, so the three other cases must
    // leave none behind.
    EXPECT_EQ(sb::File::Exists(w.LogFile()), c.failures == 1);
  }
}

TEST(DataSetters, ZeroVariablesStartsALevelAfresh) {
  PlayerWorld w;
  // Every value is moved away from its reset state first; otherwise a field that ZeroVariables
  // skipped could pass unnoticed.
  Data::combo = 4;
  Data::maxCombo = 9;
  Data::Mistakes = 3;
  Data::currentLayer = Data::layerCount = 4;
  Data::placedTotalMembers = Data::modelMemberCount = Data::numberOfSteps = Data::placedWrongMembers = 8;
  Data::levelComplete = Data::editorMode = Data::sandBoxMode = Data::copyMode = Data::symmetryMode =
      Data::removePiecesMode = true;
  w.hints->time = 30;
  Data::ZeroVariables();
  EXPECT_EQ(Data::Combo, 0);
  EXPECT_EQ(Data::maxCombo, 0);
  EXPECT_EQ(Data::Mistakes, 0);
  // The two layer numbers go from 4 + 4 to a sum of 2, not to 0 like the counters checked next.
  EXPECT_EQ(Data::currentLayer + Data::layerCount, 2);
  EXPECT_EQ(Data::placedTotalMembers + Data::modelMemberCount + Data::numberOfSteps + Data::placedWrongMembers, 0);
  EXPECT_FALSE(Data::levelComplete || Data::editorMode || Data::sandBoxMode || Data::copyMode || Data::symmetryMode ||
               Data::removePiecesMode);
  EXPECT_EQ(w.hints->time, 0);
  // Putting the mistakes back to 0 must not count as a failed level.
  EXPECT_EQ(Failures(w), 0);
}

TEST(DataSetters, LayerArraysAreMadeForTheModelAndGrowByOne) {
  PlayerWorld w;
  Data::modelY = 3;
  // With 0 the array gets modelY + 1 entries, here 3 + 1 = 4, so index 3 is the last one that may
  // be written before it grows.
  Data::layerMemberArray(0);
  EXPECT_EQ(Data::layerMemberCount, (std::vector<int>{0, 0, 0, 0}));
  Data::layerMemberCount[3] = 5;
  Data::placedLayerMembers[2] = 1;
  // With 4 both arrays grow to five entries, the new one 0, and the values written above keep
  // their places.
  Data::layerMemberArray(4);
  EXPECT_EQ(Data::layerMemberCount, (std::vector<int>{0, 0, 0, 5, 0}));
  EXPECT_EQ(Data::placedLayerMembers, (std::vector<int>{0, 0, 1, 0, 0}));
}

}  // namespace
