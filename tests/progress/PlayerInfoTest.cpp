// The player record: the rise rule, the counters, the stars and inventory on disk, replays, and what happens
// to files that cannot be read or written.
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "SkillFileBytes.hpp"

namespace {

// Each case starts from a counter of 1, so a counted win (2), an uncounted one (1) and a failure
// (1 - 2, held at 0) give different results. The mistake limit is inclusive: 2 of 12 counts, 3 of
// 12 does not. The time limit is strict: 18 / 12 is exactly 1.5 and fails, while 17.9 / 12 is
// about 1.49 and passes.
TEST(PlayerRecord, RiseRuleCountsOnlyCleanQuickWinsIn32BitFloats) {
  struct Case {
    const char* what;
    bool success;
    int mistakes, pieces;
    float seconds;
    bool easy;
    int counterAfter;  // from 1
    bool logsUncounted;
  };
  const Case cases[] = {
      {"2 mistakes of 12 is one sixth exactly", true, 2, 12, 10, false, 2, false},
      {"3 mistakes of 12 is too many", true, 3, 12, 10, false, 1, true},
      {"18 s for 12 pieces is not below 1.5 s a piece", true, 0, 12, 18, false, 1, true},
      {"17.9 s for 12 pieces is", true, 0, 12, 17.9f, false, 2, false},
      {"a level without pieces never counts", true, 0, 0, 0, false, 1, true},
      {"an easier level never counts", true, 0, 12, 1, true, 1, true},
      {"a failure takes two off and stops at 0", false, 0, 12, 1, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case also clears the log, so a "Didn't count win" line from the case
    // before cannot satisfy this one.
    PlayerWorld w;
    w.pI->PlayerData[0][1] = 1;
    w.pI->easyLevel = c.easy;
    w.End(c.success, c.mistakes, c.pieces, c.seconds);
    EXPECT_EQ(w.Counter(), c.counterAfter);
    EXPECT_EQ(sb::LogRing::Contains("Didn't count win"), c.logsUncounted);
    // Column 2 holds wins and column 3 failures. A win that is refused for the rise is still added
    // to column 2.
    EXPECT_EQ(w.pI->PlayerData[0][c.success ? 2 : 3], 1);
  }
}

TEST(PlayerRecord, SixCountedWinsRaiseTheRankAndFiveDoNot) {
  PlayerWorld w;
  w.pI->PlayerData[0][0] = 2;
  for (int i = 0; i < 5; ++i) {
    w.End(true, 0);
    // 5 mistakes of 12 is over one sixth, so this win neither adds to the counter nor resets it.
    w.End(true, 5);  // uncounted wins in between change nothing
  }
  EXPECT_EQ(w.StoredRank(), 2);
  EXPECT_EQ(w.Counter(), 5);
  // The sixth counted win finds the counter at 5, lifts the rank from 2 to 3 and starts the
  // counter again at 0.
  w.End(true, 0);
  EXPECT_EQ(w.StoredRank(), 3);
  EXPECT_EQ(w.Counter(), 0);
  EXPECT_EQ(w.Stored().rank.at(0, 0), 3);
}

// At rank 5 another counted win has nowhere to go: the rank stays at 5 and the counter stays at 5,
// where a lower rank would rise and go back to 0.
TEST(PlayerRecord, TopRankKeepsAFullCounter) {
  PlayerWorld w;
  w.pI->PlayerData[1][0] = 5;
  w.pI->PlayerData[1][1] = 5;
  w.pI->gameMode = 1;
  w.End(true, 0);
  EXPECT_EQ(w.StoredRank(1), 5);
  EXPECT_EQ(w.Counter(1), 5);
}

TEST(PlayerRecord, SaveAddsTimePiecesAndMistakesToTheRowOfTheExercise) {
  PlayerWorld w;
  w.pI->gameMode = 2;
  // The offered rank picks the column of RankTimes, so the time must land in [2][1] although the
  // stored rank is 2.
  w.pI->rank = 1;  // the rank offered, below the stored one
  w.pI->PlayerData[2][0] = 2;
  Data::copyMode = false;
  Data::removePiecesMode = true;
  // Differs from the 12 pieces passed to End, so the sum in column 5 shows which of the two was
  // used: 17 + 15 = 32.
  Data::numberOfSteps = 20;
  w.End(true, 3, 12, 25.75f);
  w.End(false, 5, 12, 4.5f);
  const auto& P = w.pI->PlayerData[2];
  EXPECT_EQ(P[2], 1);
  EXPECT_EQ(P[3], 1);
  // Truncating each level gives 29, while truncating the sum of 30.25 would give 30. RankTimes
  // keeps the fractions.
  EXPECT_EQ(P[4], 25 + 4);               // whole seconds, each level truncated
  EXPECT_EQ(P[5], (20 - 3) + (20 - 5));  // deconstruction: steps less mistakes
  EXPECT_EQ(P[6], 8);
  EXPECT_FLOAT_EQ(w.pI->RankTimes[2][1], 30.25f);
  EXPECT_FLOAT_EQ(w.Stored().skillTime.at(2, 1), 30.25f);
}

// Loading leaves the inventory at zero both on disk and in memory. The three default styles come
// in only with the first save, which is why the two steps are checked apart.
TEST(PlayerRecord, NewPlayerGetsAFileOfZerosAndTheFirstSaveTheDefaultStyles) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  w.pI->LoadData();
  EXPECT_EQ(sb::File::ReadAllBytes(w.SkillFile()), PlayerData().ToBytes());
  EXPECT_EQ(w.pI->Inventory[0], 0);
  EXPECT_EQ(w.pI->Stars, 0);
  w.End(true, 0);
  const PlayerData d = w.Stored();
  EXPECT_EQ(d.inventory[0], 21000);
  EXPECT_EQ(d.inventory[1], 22000);
  EXPECT_EQ(d.inventory[2], 23000);
  EXPECT_EQ(d.inventory[3], 0);
}

TEST(PlayerRecord, LoadCreatesAMissingPlayerFolder) {
  PlayerWorld w;
  ASSERT_FALSE(sb::Directory::Exists(w.Folder()));
  w.pI->LoadData();
  EXPECT_TRUE(sb::File::Exists(w.SkillFile()));
}

TEST(PlayerRecord, LoadsASkillFileOfAnotherWriterCopyingWhatFits) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  skillbytes::Layout l;
  l.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  l.rootId = 11;
  l.rankId = 12;
  l.timeId = 13;
  l.inventoryId = 14;
  l.arraysFirst = true;
  l.rankRows = 3;  // fewer rows: the others keep what memory holds
  l.inventorySize = 250;
  l.stars = 41;
  // Each cell's value is made from its own indices, so a swapped or shifted copy shows up: rank
  // [2][6] must read 26.
  l.rankValue = [](int i, int j) { return i * 10 + j; };
  l.timeValue = [](int i, int j) { return i + j / 4.0f; };
  l.inventoryValue = [](int i) { return 20000 + i; };
  sb::File::WriteAllBytes(w.SkillFile(), skillbytes::Stream(l));
  // Row 4 lies beyond the three rows of the file, so this value has to survive the load.
  w.pI->PlayerData[4][2] = 99;
  w.pI->LoadData();
  EXPECT_EQ(w.pI->Stars, 41);
  EXPECT_EQ(w.pI->loadStars, 41);
  EXPECT_EQ(w.pI->PlayerData[2][6], 26);
  EXPECT_EQ(w.pI->PlayerData[4][2], 99);
  EXPECT_FLOAT_EQ(w.pI->RankTimes[49][19], 49 + 19 / 4.0f);
  EXPECT_EQ(w.pI->Inventory[199], 20199);
}

TEST(PlayerRecord, DamagedSkillFileIsKeptAsideAndThePlayerStartsAfresh) {
  PlayerWorld w;
  sb::Directory::CreateDirectory(w.Folder());
  const std::vector<uint8_t> junk = {0, 1, 2, 3, 'n', 'o', 't', ' ', 'a', ' ', 's', 'k', 'i', 'l', 'l'};
  // The second round finds ".damaged-1" already there and must take the next number instead of
  // overwriting the first copy.
  for (int n = 1; n <= 2; ++n) {
    sb::File::WriteAllBytes(w.SkillFile(), junk);
    // Something other than 0 in memory, so that the zero expected below proves a reset.
    w.pI->Stars = 7;
    ASSERT_NO_THROW(w.pI->LoadData());
    const std::string aside = w.SkillFile() + ".damaged-" + std::to_string(n);
    EXPECT_EQ(sb::File::ReadAllBytes(aside), junk);
    EXPECT_EQ(sb::File::ReadAllBytes(w.SkillFile()), PlayerData().ToBytes());
    EXPECT_EQ(w.pI->Stars, 0);
    EXPECT_TRUE(sb::LogRing::ContainsSubstring("kept as Skill.dat.damaged-" + std::to_string(n)));
  }
}

TEST(PlayerRecord, FailedSaveLogsItsLineAndLeavesTheOldFileWhole) {
  PlayerWorld w;
  w.End(true, 0);
  const auto before = sb::File::ReadAllBytes(w.SkillFile());
  sb::File::FailNextWritesForTesting(1);
  w.End(true, 0);
  EXPECT_EQ(sb::File::ReadAllBytes(w.SkillFile()), before);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on Module SavePlayerData"));
  // After a failed save, memory is ahead of the disk: two wins here, one in the file.
  EXPECT_EQ(w.pI->PlayerData[0][2], 2);  // the record in memory keeps the change

  sb::File::FailNextWritesForTesting(1);
  w.pI->InventorySave();
  EXPECT_EQ(sb::File::ReadAllBytes(w.SkillFile()), before);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on Module SaveInventory"));
}

TEST(PlayerRecord, ReplayAfterAWinTakesBackTheWinAndTheStarsAndDoesNotCountAgain) {
  PlayerWorld w;
  w.pI->LoadData();
  w.pI->Stars = 10;
  w.End(true, 0);  // stars saved: 10
  // Reloading sets loadStars to the 10 just saved, the value that RevertSave goes back to after
  // the win's 3 stars are added.
  w.pI->LoadData();
  ASSERT_EQ(w.pI->loadStars, 10);
  w.pI->Stars += 3;  // the win's stars
  w.End(true, 0);
  ASSERT_EQ(w.pI->PlayerData[0][2], 2);
  ASSERT_EQ(w.Counter(), 2);
  w.pI->RevertSave();
  EXPECT_TRUE(w.pI->replayLevel);
  EXPECT_TRUE(w.pI->easyLevel);
  EXPECT_EQ(w.pI->PlayerData[0][2], 1);
  EXPECT_EQ(w.Stored().stars, 10);
  EXPECT_EQ(w.Stored().rank.at(0, 2), 1);
  w.pI->LoadData();
  EXPECT_EQ(w.pI->Stars, 10);
  w.End(true, 0);  // the replay, won cleanly
  // RevertSave takes back the win but leaves the counter at 2. It also sets easyLevel, so the
  // clean replay cannot add a second step for the same level.
  EXPECT_EQ(w.Counter(), 2);
  EXPECT_TRUE(sb::LogRing::Contains("Didn't count win"));
}

// The write error is logged, not thrown, and replayLevel is set all the same.
TEST(PlayerRecord, ReplayOfAFailedWriteStillGoesOn) {
  PlayerWorld w;
  w.End(true, 0);
  sb::File::FailNextWritesForTesting(1);
  ASSERT_NO_THROW(w.pI->RevertSave());
  EXPECT_TRUE(w.pI->replayLevel);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on Module RevertSave"));
}

TEST(PlayerRecord, PracticeRankIsStoredWithinBounds) {
  struct Case {
    int rank, storedRank, counter;
  };
  // Rank 9 is cut to 5 and gets the full counter of the top rank, and -2 is raised to 0. The
  // default styles are stored on this path too.
  for (Case c : {Case{3, 3, 0}, Case{9, 5, 5}, Case{-2, 0, 0}}) {
    PlayerWorld w;
    w.pI->gameMode = 1;
    w.pI->rank = c.rank;
    w.pI->CustomSave();
    EXPECT_EQ(w.Stored().rank.at(1, 0), c.storedRank);
    EXPECT_EQ(w.Stored().rank.at(1, 1), c.counter);
    EXPECT_EQ(w.Stored().inventory[0], 21000);
  }
}

TEST(PlayerRecord, RefusesNamesThatLeaveTheDataFolder) {
  for (const char* bad : {"", ".", "..", "../Mia", "a/b", "a\\b", "tab\tname", "bell\x07", "del\x7f"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PlayerInfo::IsSafePlayerName(bad));
    PlayerWorld w(bad);
    w.End(true, 0);
    EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on Module SavePlayerData"));
    // Save turns a bad name into a log line, but LoadData lets the exception out to its caller.
    EXPECT_THROW(w.pI->LoadData(), std::invalid_argument);
  }
  for (const char* good : {"Mia", "Äiti Öljy", "..a", "Kip 2"}) EXPECT_TRUE(PlayerInfo::IsSafePlayerName(good));
}

TEST(PlayerRecord, TheFreshRecordOfThePlayerSelectionSceneReplacesTheOneCarriedBack) {
  PlayerWorld w;
  // Fetched before the second object gets the same tag, while the lookup can find only one.
  sb::GameObject* carried = sb::GameObject::FindWithTag("GameManager");
  w.pI->originalGameManager = false;  // taken over by the building scene
  w.pI->sequenceState = 4;
  sb::GameObject* fresh = sb::GameObject::Create("GameManager");
  fresh->tag = "GameManager";
  // The takeover happens during this call, so originalGameManager must be cleared before it.
  // Afterwards the record is read from the fresh object, because w.pI belonged to the destroyed
  // one.
  fresh->AddComponent<PlayerInfo>();
  EXPECT_TRUE(carried->IsDestroyed());
  EXPECT_FALSE(fresh->IsDestroyed());
  EXPECT_EQ(fresh->GetComponent<PlayerInfo>()->sequenceState, 0);
}

}  // namespace
