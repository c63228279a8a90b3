// Levels whose files are not quite what the game wrote, played through the harness: a header whose piece count
// disagrees with the cells, a blank line inside a layer, and a level file missing from its folder.
#include "GameFixture.hpp"

namespace gametest {
namespace {

const std::string kEmpty = "000000000000";
const std::string kBlock = "002000000000";
const std::string kSep = "-------------------layerChange------------------";

// A copy level of rank 1 (no first-level teaching): one layer on 2 x 3 with four pieces, (0,0) (0,1) (1,0)
// (1,1), whose header gives `headerPieces`.
std::vector<std::string> FourPieces(const std::string& headerPieces) {
  return {"GameMode:0", "001001002003" + headerPieces, kBlock + kBlock + kEmpty, kBlock + kBlock + kEmpty, kSep,
          "End_of_File"};
}

void Build(Game& g, int count) {
  const int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < count; ++i) g.TapCell(cells[i][0], cells[i][1]);
}

// The cells win over the header's count, both ways, and the log says so once.
TEST(LevelReader, TheCellsNotTheHeaderGiveThePieceCount) {
  for (const char* header : {"005", "003"}) {
    SCOPED_TRACE(header);
    LevelFolder levels(header);
    levels.Write("0_level1", "level1.dat", FourPieces(header));
    Game g(1, levels.root);
    g.Record({0}, {1});
    g.Play();
    ASSERT_EQ(Data::pI->levelName, "level1.dat");
    EXPECT_EQ(Data::modelMemberCountText, 4);
    EXPECT_EQ(sb::LogRing::Count("Level header of 'level1.dat' gives " + std::to_string(std::stoi(header)) +
                                 " pieces, its cells hold 4; the cells count."),
              1);
    // Three of the four do not make the model whole: the check costs a mistake.
    Build(g, 3);
    g.PressCheck();
    EXPECT_FALSE(Data::levelComplete);
    EXPECT_EQ(Data::Mistakes, 1);
    g.h.Step(60);  // the button's lock after a wrong check
    // The fourth does, and the level is won.
    g.TapCell(1, 1);
    g.PressCheck();
    EXPECT_TRUE(Data::levelComplete);
    EXPECT_EQ(Data::Mistakes, 1);
  }
}

TEST(LevelReader, ABlankLineInsideALayerIsPassedOver) {
  LevelFolder levels("blank");
  std::vector<std::string> lines = FourPieces("004");
  lines.insert(lines.begin() + 3, "");  // between the two rows of layer 1
  levels.Write("0_level1", "level1.dat", lines);
  Game g(1, levels.root);
  g.Record({0}, {1});
  g.Play();
  ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  EXPECT_FALSE(sb::LogRing::Contains("setgrid exception on module BuildModelFromText"));
  Build(g, 4);
  g.PressCheck();
  EXPECT_TRUE(Data::levelComplete);
  g.h.Step(2);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
}

// The level the player's progress asks for is not in the folder: the folder's first level that is there is
// played, and the log says which.
TEST(LevelReader, AMissingLevelFileFallsBackToTheFoldersFirstLevel) {
  LevelFolder levels("missing");
  levels.Write("0_level1", "level2.dat", FourPieces("004"));
  levels.Write("0_level1", "level3.dat", FourPieces("004"));
  Game g(1, levels.root);
  g.Record({0}, {1});  // a new player of rank 1 is offered level1.dat
  g.Play();
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
  EXPECT_EQ(Data::pI->filePath, levels.root + "/0_level1/level2.dat");
  EXPECT_TRUE(sb::LogRing::Contains("Level file missing: '" + levels.root +
                                    "/0_level1/level1.dat'; playing level2.dat instead."));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("File reading error"));
  g.h.Step(2);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(Data::modelMemberCountText, 4);
}

}  // namespace
}  // namespace gametest
