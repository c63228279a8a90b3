// The autoplayer plays whole levels through taps on the screen, the way a child does, and counts each level
// once: what it counts is what the player's skill file says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlayersTest.hpp"
#include "app/Autoplay.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

using playertest::Config;
using playertest::FromSkillFile;
using playertest::kPackagedLevels;
using playertest::RunDriver;

// A level of play takes well under this many frames (the opening zoom, the taps, the panels).
constexpr int kFramesPerLevel = 6000;

struct Seen {
  std::set<int> types;
  int highestRank = -1;
  int layersMade = 0;  // the most layer grids a level had
};

// Runs the driver, noting what each level was.
int RunAndWatch(sb::Harness& h, app::Driver& driver, int levels, Seen& seen) {
  for (int frame = 0; frame < levels * kFramesPerLevel; ++frame) {
    if (driver.Finished()) return frame;
    driver.BeforeFrame(h.world());
    h.Step();
    if (sb::SceneManager::activeSceneIndex() == 1 && Data::pI && Data::model) {
      seen.types.insert(Data::pI->gameMode);
      seen.highestRank = std::max(seen.highestRank, Data::pI->rank);
      seen.layersMade = std::max(seen.layersMade, Data::layerCount);
    }
  }
  return -1;
}

void StartAs(const std::string& player) {
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs(player, error)) << error;
}

void WriteRecord(sb::Harness& h, const std::string& player, const PlayerData& d) {
  sb::Directory::CreateDirectory(h.dataDir() + "/" + player);
  sb::File::WriteAllBytes(h.dataDir() + "/" + player + "/Skill.dat", d.ToBytes());
}

TEST(Autoplay, ANewPlayerPlaysEveryExerciseTypeToAnEndAndTheSkillFileAgrees) {
  sb::Harness h(Config(kPackagedLevels));
  StartAs("Mia");
  auto driver = app::MakeAutoplayer(9, 7);
  Seen seen;
  ASSERT_GE(RunAndWatch(h, *driver, 9, seen), 0) << "a level was left unfinished";
  EXPECT_EQ(driver->levelsWon() + driver->levelsFailed(), 9);
  const auto file = FromSkillFile(h, "Mia");
  EXPECT_EQ(file.won, driver->levelsWon());
  EXPECT_EQ(file.failed, driver->levelsFailed());
  EXPECT_EQ(seen.types, (std::set<int>{0, 1, 2}));
}

// Above rank 3 the grid of a copy or deconstruction level turns before play, and a symmetry level mirrors its
// target through a point: the taps must still find every cell and block.
TEST(Autoplay, PlaysTheTurnedAndPointSymmetricLevelsOfTheHighRanks) {
  sb::Harness h(Config(kPackagedLevels));
  PlayerData d;
  for (int type = 0; type < 3; ++type) d.rank.at(type, 0) = 5;
  WriteRecord(h, "Ada", d);
  StartAs("Ada");
  auto driver = app::MakeAutoplayer(9, 11);
  Seen seen;
  ASSERT_GE(RunAndWatch(h, *driver, 9, seen), 0) << "a level was left unfinished";
  EXPECT_EQ(driver->levelsWon() + driver->levelsFailed(), 9);
  EXPECT_GT(driver->levelsWon(), 0);
  const auto file = FromSkillFile(h, "Ada");
  EXPECT_EQ(file.won, driver->levelsWon());
  EXPECT_EQ(file.failed, driver->levelsFailed());
  EXPECT_EQ(seen.types, (std::set<int>{0, 1, 2}));
  EXPECT_GE(seen.highestRank, 4);
}

TEST(Autoplay, ATiredChildsFailedLevelsAreCountedAsFailed) {
  sb::Harness h(Config(kPackagedLevels));
  StartAs("Leo");
  app::AutoplayStyle tired;
  tired.mood = app::AutoplayStyle::Mood{1.0, 0, 0};  // every tap a wrong one
  auto driver = app::MakeAutoplayer(2, 3, tired);
  ASSERT_GE(RunDriver(h, *driver, 2 * kFramesPerLevel), 0);
  EXPECT_EQ(driver->levelsWon(), 0);
  EXPECT_EQ(driver->levelsFailed(), 2);
  const auto file = FromSkillFile(h, "Leo");
  EXPECT_EQ(file.won, 0);
  EXPECT_EQ(file.failed, 2);
}

// A block that floats over an empty cell needs the grid of its own layer, which only the up button makes.
TEST(Autoplay, UsesTheLayerButtonsForABlockWithNothingBelowIt) {
  const std::string levels = testing::TempDir() + "/sb-autoplay-bridge";
  sb::Directory::CreateDirectory(levels + "/0_level0");
  // Layer 1: one block at x 0. Layer 2: one block at x 1, over the empty cell.
  sb::File::WriteAllText(levels + "/0_level0/level1.dat",
                         "GameMode:0\n001002002001002\n002000000000\n000000000000\n"
                         "-------------------layerChange------------------\n000000000000\n002000000000\n"
                         "-------------------layerChange------------------\nEnd_of_File\n");
  sb::Harness h(Config(levels));
  StartAs("Noa");
  auto driver = app::MakeAutoplayer(1, 5, {app::AutoplayStyle::Mood{}});
  Seen seen;
  ASSERT_GE(RunAndWatch(h, *driver, 1, seen), 0);
  EXPECT_EQ(driver->levelsWon(), 1);
  EXPECT_EQ(seen.layersMade, 2);
}

TEST(Autoplay, ACuriousLookOneLayerUpAndBackLeavesTheLevelWinnable) {
  sb::Harness h(Config(playertest::kFixtureLevels));  // level 1: two layers
  StartAs("Ida");
  app::AutoplayStyle curious;
  curious.mood = app::AutoplayStyle::Mood{0, 0, 1.0};
  auto driver = app::MakeAutoplayer(1, 9, curious);
  Seen seen;
  ASSERT_GE(RunAndWatch(h, *driver, 1, seen), 0);
  EXPECT_EQ(driver->levelsWon(), 1);
  EXPECT_EQ(seen.layersMade, 2);  // the up button made the second layer's grid
}

// On a phone the taps are touches and the touch camera decides what is a drag.
TEST(Autoplay, PlaysWithTouchesOnAPhone) {
  sb::Harness h(Config(kPackagedLevels, sb::RuntimePlatform::Android));
  StartAs("Eli");
  auto driver = app::MakeAutoplayer(4, 21);
  ASSERT_GE(RunDriver(h, *driver, 4 * kFramesPerLevel), 0);
  EXPECT_EQ(driver->levelsWon() + driver->levelsFailed(), 4);
  const auto file = FromSkillFile(h, "Eli");
  EXPECT_EQ(file.won, driver->levelsWon());
  EXPECT_EQ(file.failed, driver->levelsFailed());
}

}  // namespace
