// Every packaged level started the way the game starts it: a player picked, the building scene loaded with the
// level's exercise type and rank, the file read by the game's level reader into the target matrix. None may send
// the child back to the player-selection scene or lose a block on the way.
#include <gtest/gtest.h>

#include <string>

#include "core/Data.hpp"
#include "core/LevelFile.hpp"
#include "core/SetGridMembers.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

const int kCounts[3][6] = {{15, 15, 20, 25, 15, 15}, {15, 15, 20, 25, 25, 25}, {15, 15, 25, 25, 15, 15}};

TEST(PackagedLevelsInTheGame, EveryLevelStartsTheBuildingSceneWithTheWholeModel) {
  const std::string levels = std::string(SB_SOURCE_DIR) + "/data/levels";
  sb::HarnessConfig config;
  config.levelsDir = levels;
  sb::Harness h(config);
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Tester", error)) << error;
  h.Step();
  ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);

  int started = 0;
  for (int type = 0; type < 3; ++type)
    for (int rank = 0; rank < 6; ++rank)
      for (int n = 1; n <= kCounts[type][rank]; ++n) {
        const std::string name = "level" + std::to_string(n) + ".dat";
        const std::string path = levels + "/" + std::to_string(type) + "_level" + std::to_string(rank) + "/" + name;
        SCOPED_TRACE(path);
        ASSERT_TRUE(Data::pI);
        // What the replay button leaves behind: the next start reads this very file again.
        Data::pI->gameMode = type;
        Data::pI->rank = rank;
        Data::pI->levelName = name;
        Data::pI->filePath = path;
        Data::pI->replayLevel = true;
        sb::LogRing::Clear();
        sb::SceneManager::LoadScene(1);
        h.Step();

        ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
        EXPECT_FALSE(sb::LogRing::ContainsSubstring("File reading error"));
        EXPECT_FALSE(sb::LogRing::Contains("setgrid exception on module BuildModelFromText"));
        const LevelFile::Level file = LevelFile::Read(sb::File::ReadAllLines(path));
        EXPECT_EQ(Data::modelY, file.header.layers);
        EXPECT_EQ(Data::gridX, file.header.gridX);
        EXPECT_EQ(Data::gridZ, file.header.gridZ);
        EXPECT_EQ(Data::modelMemberCountText, file.header.pieces);
        EXPECT_EQ(Data::gridMembers->Layer[1], file.target);
        ++started;
      }
  EXPECT_EQ(started, 340);
}

}  // namespace
