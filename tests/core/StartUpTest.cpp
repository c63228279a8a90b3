// The building scene's start-up played through the harness: a player picked, the building scene loaded, the
// level chosen and read into the target matrix, and the ways a level or a skill file can fail to read.
#include <gtest/gtest.h>
#include <unistd.h>

#include "../progress/SkillFileBytes.hpp"
#include "core/Data.hpp"
#include "core/ReadTextFile.hpp"
#include "core/SetGridMembers.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

const std::string kLevels = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels";

struct Game {
  sb::Harness h;
  Game() : h(Config()) { scenes::RegisterGameScenes(); }
  static sb::HarnessConfig Config() {
    sb::HarnessConfig c;
    c.levelsDir = kLevels;
    return c;
  }
  std::string Folder(const std::string& name) const { return h.dataDir() + "/" + name; }
  // What picking a player in the player-selection scene does, then the frame in which the building scene
  // loads and starts.
  void PlayAs(const std::string& name) {
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs(name, error)) << error;
    h.Step();
    ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  }
  const LevelFile::Matrix& Target() const { return Data::gridMembers->Layer[1]; }
};

LevelFile::Cell Piece(int id) { return {id, 0, 0, 0, 0}; }

TEST(BuildSceneStartUp, NewPlayerGetsTheFirstCopyLevelReadIntoTheTargetMatrix) {
  Game g;
  g.PlayAs("Mia");
  EXPECT_EQ(sb::File::ReadAllBytes(g.Folder("Mia") + "/Skill.dat"), PlayerData().ToBytes());
  ASSERT_TRUE(Data::pI);
  EXPECT_FALSE(Data::pI->originalGameManager);
  EXPECT_EQ(Data::pI->filePath, kLevels + "/0_level0/level1.dat");
  EXPECT_TRUE(sb::LogRing::Contains("Level chosen: level1.dat, file: " + kLevels + "/0_level0/level1.dat"));

  // The worked example: 2 layers on 2 x 3, pieces at (0,0) and (1,1), and on top of the first.
  EXPECT_EQ(Data::modelY, 2);
  EXPECT_EQ(Data::gridX, 2);
  EXPECT_EQ(Data::gridZ, 3);
  EXPECT_EQ(Data::modelMemberCountText, 3);
  EXPECT_EQ(Data::accuracy, 1);
  const auto& t = g.Target();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0][0][0], Piece(2));
  EXPECT_EQ(t[0][1][1], Piece(2));
  EXPECT_EQ(t[1][0][0], Piece(2));
  EXPECT_EQ(t[0][0][1], Piece(0));
  EXPECT_EQ(t[1][1][1], Piece(0));
  EXPECT_TRUE(Data::scriptObject->GetComponent<ReadTextFile>()->loadingFinished);
  // The placed matrix and the per-layer counts are made for the level.
  EXPECT_EQ(Data::gridMembers->Layer[0].size(), 2u);
  EXPECT_EQ(Data::layerMemberCount.size(), 3u);

  // The grid's centre and the copy exercise's camera.
  EXPECT_EQ(Data::model->transform().position(), sb::Vector3(0.5f, 0, 1.0f));
  const sb::Vector3 cam = Data::mainCamera->transform().position();
  EXPECT_FLOAT_EQ(cam.y, 3 + 5 + 2 - 1);
  EXPECT_FLOAT_EQ(cam.z, -1.5f);
  EXPECT_EQ(Data::cameraAnchor->transform().position(), sb::Vector3(0.5f, 1, 1.0f));
  EXPECT_EQ(Data::comboDiv, 5);
  g.h.Step();
  EXPECT_EQ(Data::comboDiv, 6);  // rank below 4, once the scene's components have started
}

TEST(BuildSceneStartUp, AWonLevelLeadsToTheNextOneOfTheRank) {
  Game g;
  g.PlayAs("Mia");
  Data::pI->Save(true, 0);
  Data::scriptObject->GetComponent<CreateAndReadData>()->WriteDataFile(true);
  g.h.LoadScene(1);
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
  EXPECT_EQ(Data::gridX, 3);  // read from a file with CRLF line ends
  EXPECT_EQ(g.Target()[0][2][2], Piece(2));
  // A replay reads the same file again.
  Data::pI->replayLevel = true;
  g.h.LoadScene(1);
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
  EXPECT_FALSE(Data::pI->replayLevel);
}

TEST(BuildSceneStartUp, ASkillFileOfAnotherWriterChoosesAsItsCountersSay) {
  Game g;
  sb::Directory::CreateDirectory(g.Folder("Ada"));
  skillbytes::Layout l;
  l.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  l.rootId = 21;
  l.libraryId = 5;
  l.rankId = 30;
  l.timeId = 31;
  l.inventoryId = 32;
  l.arraysFirst = true;
  l.inventory = skillbytes::Layout::Inventory::BinaryArraySingle;
  l.stars = 17;
  // Wins 3, 3, 2: deconstruction's turn; its stored rank 2 on the first level of a run is offered one easier.
  l.rankValue = [](int i, int j) -> int32_t {
    if (j == 2) return i == 0 ? 3 : i == 1 ? 3 : i == 2 ? 2 : 0;
    if (j == 0 && i == 2) return 2;
    return 0;
  };
  sb::File::WriteAllBytes(g.Folder("Ada") + "/Skill.dat", skillbytes::Stream(l));
  g.PlayAs("Ada");
  EXPECT_EQ(Data::pI->gameMode, 2);
  EXPECT_EQ(Data::pI->rank, 1);
  EXPECT_TRUE(Data::pI->easyLevel);
  EXPECT_TRUE(sb::LogRing::Contains("Will offer one step easier level."));
  EXPECT_EQ(Data::pI->filePath, kLevels + "/2_level1/level1.dat");
  EXPECT_EQ(Data::pI->Stars, 17);
  EXPECT_EQ(Data::modelMemberCountText, 3);
  // Deconstruction's camera: behind the grid, turned 5 degrees down about the anchor.
  EXPECT_LT(Data::mainCamera->transform().position().z, -2.5f);
}

TEST(BuildSceneStartUp, ADamagedSkillFileNeverStopsThePlayer) {
  Game g;
  sb::Directory::CreateDirectory(g.Folder("Mia"));
  sb::File::WriteAllText(g.Folder("Mia") + "/Skill.dat", "chewed by the dog");
  g.PlayAs("Mia");
  EXPECT_EQ(sb::File::ReadAllText(g.Folder("Mia") + "/Skill.dat.damaged-1"), "chewed by the dog");
  EXPECT_EQ(Data::pI->filePath, kLevels + "/0_level0/level1.dat");
  EXPECT_EQ(g.Target().size(), 2u);
  g.h.Step(2);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
}

// A folder where the skill file belongs (left by a tool or a copying mistake) is kept aside like a damaged
// file, and the player plays from a fresh record.
TEST(BuildSceneStartUp, ASkillFileThatIsAFolderNeverStopsThePlayer) {
  Game g;
  sb::Directory::CreateDirectory(g.Folder("Mia") + "/Skill.dat");
  sb::File::WriteAllText(g.Folder("Mia") + "/Skill.dat/note.txt", "inside");
  g.PlayAs("Mia");
  EXPECT_EQ(sb::File::ReadAllText(g.Folder("Mia") + "/Skill.dat.damaged-1/note.txt"), "inside");
  EXPECT_EQ(sb::File::ReadAllBytes(g.Folder("Mia") + "/Skill.dat"), PlayerData().ToBytes());
  EXPECT_EQ(Data::pI->filePath, kLevels + "/0_level0/level1.dat");
  g.h.Step(2);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  // The next save writes a skill file in its place.
  Data::pI->Save(true, 0);
  EXPECT_EQ(PlayerData::FromBytes(sb::File::ReadAllBytes(g.Folder("Mia") + "/Skill.dat")).rank.at(0, 2), 1);
}

// A player of stored copying rank r.
void AtRank(Game& g, const std::string& name, int r) {
  sb::Directory::CreateDirectory(g.Folder(name));
  PlayerData d;
  d.rank.at(0, 0) = r;
  sb::File::WriteAllBytes(g.Folder(name) + "/Skill.dat", d.ToBytes());
}

TEST(BuildSceneStartUp, AnUnreadableLevelSendsThePlayerBackAndStopsTheStartUp) {
  struct Case {
    const char* what;
    int rank;
    const char* file;  // written into the rank's folder; nullptr: none
    const char* exception;
  };
  const Case cases[] = {
      {"no such file", 4, nullptr, "no level file at '"},
      {"a header of 0 layers", 2, nullptr, "0 layers"},
      {"a blank header line", 4, "GameMode:0\n\n", "level header too short"},
      {"only the first line", 4, "GameMode:0\n", "no header line"},
      {"a header of 999 cells a side", 4, "GameMode:0\n001001999999001\nEnd_of_File\n", "999 x 999"},
      {"a minus sign", 4, "GameMode:0\n001001-02002001\nEnd_of_File\n", "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sb::HarnessConfig config;
    const std::string levels = testing::TempDir() + "/sb-levels-" + std::to_string(c.rank) + "-" +
                               std::to_string(reinterpret_cast<uintptr_t>(&c));
    config.levelsDir = c.rank == 2 ? kLevels : levels;
    sb::Harness h(config);
    scenes::RegisterGameScenes();
    if (c.file) {
      sb::Directory::CreateDirectory(levels + "/0_level4");
      sb::File::WriteAllText(levels + "/0_level4/level1.dat", c.file);
    }
    sb::Directory::CreateDirectory(h.dataDir() + "/Mia");
    PlayerData d;
    d.rank.at(0, 0) = c.rank;
    sb::File::WriteAllBytes(h.dataDir() + "/Mia/Skill.dat", d.ToBytes());
    Data::gridMembers = nullptr;
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs("Mia", error));
    // Two levels into the run: the stored rank itself is offered.
    sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>()->sequenceState = 2;
    Data::modelY = 77;  // what an earlier level left
    h.Step();
    ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
    const std::string prefix = "File reading error. Level name: 'level1.dat'. Module: BuildModelFromText. Exception: ";
    bool found = false;
    for (const auto& e : sb::LogRing::Entries())
      if (e.text.starts_with(prefix) && e.text.find(c.exception) != std::string::npos) found = true;
    EXPECT_TRUE(found) << (sb::LogRing::Entries().empty() ? "" : sb::LogRing::Entries().back().text);
    // Nothing was built on the sizes of the earlier level: no placed matrix, no per-layer counts.
    EXPECT_TRUE(Data::gridMembers->Layer[0].empty());
    EXPECT_EQ(Data::modelY, 77);
    EXPECT_EQ(Data::model->transform().position(), sb::Vector3(0, 0, 0));
    h.Step();
    EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
    EXPECT_TRUE(sb::GameObject::FindWithTag("GameManager"));  // the record survives
    if (sb::Directory::Exists(levels)) sb::Directory::Delete(levels);
  }
}

TEST(BuildSceneStartUp, FailedBlocksAreLoggedAndLaterBlocksKeepTheirPlace) {
  Game g;
  AtRank(g, "Mia", 3);
  Data::pI = nullptr;
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Mia", error));
  sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>()->sequenceState = 1;
  g.h.Step();
  ASSERT_EQ(Data::pI->filePath, kLevels + "/0_level3/level1.dat");
  // One block that is not a number, and the two blocks of a layer the header does not have: logged once for
  // the level, with the count.
  EXPECT_EQ(sb::LogRing::Count("setgrid exception on module BuildModelFromText"), 1);
  EXPECT_TRUE(sb::LogRing::Contains("3 blocks of the level could not be read."));
  EXPECT_EQ(g.Target()[0][0][1], Piece(2));  // the block after the failed one, at its own z
  EXPECT_EQ(g.Target()[0][0][0], Piece(0));
  // The rest of the start-up ran on the partial matrix; the player goes back once the frame ends.
  EXPECT_EQ(Data::gridMembers->Layer[0].size(), 1u);
  g.h.Step();
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
}

// One long row far beyond the grid's depth: one line in the log for the level, and the player goes back.
TEST(BuildSceneStartUp, AThousandBlocksOutsideTheGridAreLoggedOnce) {
  const std::string levels = testing::TempDir() + "/sb-levels-long-row-" + std::to_string(getpid());
  std::string row;
  for (int i = 0; i < 1000; ++i) row += "002000000000";
  sb::Directory::CreateDirectory(levels + "/0_level0");
  sb::File::WriteAllLines(levels + "/0_level0/level1.dat",
                          {"GameMode:0", "001001001002001", row, LevelFile::kLayerSeparator, "End_of_File"});
  sb::HarnessConfig config;
  config.levelsDir = levels;
  sb::Harness h(config);
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Mia", error));
  sb::LogRing::Clear();
  h.Step();
  ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(sb::LogRing::Count("setgrid exception on module BuildModelFromText"), 1);
  EXPECT_TRUE(sb::LogRing::Contains("998 blocks of the level could not be read."));
  EXPECT_LT(sb::LogRing::Entries().size(), 40u);
  h.Step();
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
  sb::Directory::Delete(levels);
}

TEST(BuildSceneStartUp, RefusedNamesNeverReachTheFiles) {
  Game g;
  for (const char* bad : {"../escape", "a/b", "", ".."}) {
    std::string error;
    EXPECT_FALSE(scenes::StartPlayAs(bad, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(sb::GameObject::FindWithTag("GameManager"));
  EXPECT_TRUE(sb::Directory::GetDirectories(g.h.dataDir()).empty());
}

TEST(BuildSceneStartUp, WithoutAPlayerTheSceneIsTheEditor) {
  Game g;
  Data::gridX = Data::gridZ = 7;  // the editor reads no level: the grid keeps its size
  g.h.LoadScene(1);
  EXPECT_TRUE(Data::editorMode);
  EXPECT_FALSE(Data::pI);
  EXPECT_EQ(Data::mainCamera->transform().position(), sb::Vector3(3, 12, -1));  // 7 / 2 with integer division
}

}  // namespace
