// The results log "Data.dat": sections in the order their first result happened, the newest record right
// under its header, the end marker last.
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"

namespace {

using Lines = std::vector<std::string>;

// Type and rank form the section header, such as "2_3". The record is "+" for a win or "-" for a
// failure, then the level name without its ".dat".
void Result(PlayerWorld& w, int type, int rank, int level, bool success) {
  w.pI->gameMode = type;
  w.pI->rank = rank;
  w.pI->levelName = "level" + std::to_string(level) + ".dat";
  w.controller->GetComponent<CreateAndReadData>()->WriteDataFile(success);
}

TEST(ResultsLog, FirstResultMakesThreeLines) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  Result(w, 0, 0, 1, true);
  EXPECT_EQ(sb::File::ReadAllLines(w.LogFile()), (Lines{"0_0", "+level1", "End_Of_File"}));
}

TEST(ResultsLog, SectionsKeepTheirOrderAndTheNewestRecordComesFirst) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  Result(w, 0, 0, 1, true);
  Result(w, 1, 0, 1, true);
  // Goes back to the first section after 1_0 was opened: the record is inserted under the existing
  // 0_0 header, not added at the end.
  Result(w, 0, 0, 2, false);
  Result(w, 0, 0, 2, true);
  Result(w, 2, 3, 12, false);
  EXPECT_EQ(sb::File::ReadAllLines(w.LogFile()),
            (Lines{"0_0", "+level2", "-level2", "+level1", "1_0", "+level1", "2_3", "-level12", "End_Of_File"}));
}

TEST(ResultsLog, ReadsOtherLineEndsAndPutsBackAMissingEndMarker) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  // Mixes the three line ends and stops without a final one. The new win must land between "1_0"
  // and "-level3", and the rewritten file must close with the marker.
  sb::File::WriteAllText(w.LogFile(), "0_0\r\n+level1\r1_0\n-level3");
  Result(w, 1, 0, 3, true);
  EXPECT_EQ(sb::File::ReadAllLines(w.LogFile()), (Lines{"0_0", "+level1", "1_0", "+level3", "-level3", "End_Of_File"}));
}

TEST(ResultsLog, FailedWriteLogsItsLineAndKeepsTheOldLog) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  Result(w, 0, 0, 1, true);
  sb::File::FailNextWritesForTesting(1);
  // The failure stays inside WriteDataFile, and the log still holds only the first result.
  Result(w, 0, 0, 2, true);
  EXPECT_EQ(sb::File::ReadAllLines(w.LogFile()), (Lines{"0_0", "+level1", "End_Of_File"}));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on module CreateAndReadData "));
}

}  // namespace
