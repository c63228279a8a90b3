// Every packaged level played to a win the way a careful child plays it: cells and block tops tapped on the
// screen through the camera, layer by layer from the back row to the front, the extra blocks of a
// deconstruction level taken away from the top down, then the check button. No tap may be a mistake and the
// check must win. Where the starting view hides the cell or block to tap (another block is in front of it on
// the screen), the child turns the camera; the test then taps the object itself and counts the turn.
#include <gtest/gtest.h>

#include <string>

#include "core/Data.hpp"
#include "core/GridClick.hpp"
#include "core/LevelFile.hpp"
#include "core/ObjectClick.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

const int kCounts[3][6] = {{15, 15, 20, 25, 15, 15}, {15, 15, 20, 25, 25, 25}, {15, 15, 25, 25, 15, 15}};
// Frames from the scene load until the opening zoom (and above rank 3 the turn of the grid or the flip of the
// symmetry line) has ended and taps land where they are aimed.
constexpr int kSettleFrames = 75, kSettleFramesTurned = 200;
// Frames between two taps: a quick child's pace, in which a placed block has risen into its place (and
// is no longer passing in front of the next block's top).
constexpr int kTapFrames = 25;

struct Player {
  sb::Harness h;
  int turns = 0;  // taps the starting view could not reach

  explicit Player(const std::string& levels) : h(Config(levels)) { scenes::RegisterGameScenes(); }
  static sb::HarnessConfig Config(const std::string& levels) {
    sb::HarnessConfig c;
    c.levelsDir = levels;
    return c;
  }

  // A tap on the object where it is on the screen, if that is where the camera sees it; otherwise the tap of a
  // child who has turned the camera to reach it.
  void Tap(sb::GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    sb::Camera* cam = sb::Camera::main();
    ASSERT_NE(cam, nullptr);
    const sb::Vector2 at = h.ScreenPointOf(obj);
    sb::RaycastHit hit;
    if (sb::Physics::Raycast(cam->ScreenPointToRay(at), hit) && hit.gameObject == obj) {
      h.TapScreen(at);
    } else {
      ++turns;
      if (auto* cell = obj->GetComponent<GridClick>()) cell->OnMouseUpAsButton();
      if (auto* block = obj->GetComponent<ObjectClick>()) block->OnMouseUpAsButton();
    }
    h.Step(kTapFrames);
  }
};

std::string Name(const char* prefix, int y, int x, int z) {
  return prefix + std::to_string(y) + "X" + std::to_string(x) + "Z" + std::to_string(z);
}

TEST(PackagedLevelsPlayed, EveryLevelIsWonByACarefulChildsTaps) {
  const std::string levels = std::string(SB_SOURCE_DIR) + "/data/levels";
  Player p(levels);
  // A practised player: the first-level tutorials are behind them.
  {
    PlayerData d;
    for (int t = 0; t < 3; ++t) d.rank.at(t, 2) = 9;
    sb::Directory::CreateDirectory(p.h.dataDir() + "/Tester");
    sb::File::WriteAllBytes(p.h.dataDir() + "/Tester/Skill.dat", d.ToBytes());
  }
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Tester", error)) << error;
  p.h.Step();

  int won = 0, taps = 0;
  std::string perFolder;
  for (int type = 0; type < 3; ++type)
    for (int rank = 0; rank < 6; ++rank)
      for (int n = 1, turnsBefore = p.turns, tapsBefore = taps; n <= kCounts[type][rank]; ++n) {
        const std::string folder = std::to_string(type) + "_level" + std::to_string(rank);
        const std::string path = levels + "/" + folder + "/level" + std::to_string(n) + ".dat";
        SCOPED_TRACE(path);
        const LevelFile::Level level = LevelFile::Read(sb::File::ReadAllLines(path));
        const auto& hd = level.header;
        auto filled = [&](int y, int x, int z) { return level.target[y][x][z][0] != 0; };

        ASSERT_TRUE(Data::pI);
        Data::pI->gameMode = type;
        Data::pI->rank = rank;
        Data::pI->levelName = "level" + std::to_string(n) + ".dat";
        Data::pI->filePath = path;
        Data::pI->replayLevel = true;
        sb::SceneManager::LoadScene(1);
        p.h.Step(rank > 3 ? kSettleFramesTurned : kSettleFrames);
        ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);

        if (type == 2) {
          // Take the extra blocks away from the top layer down.
          for (int y = hd.layers - 1; y >= 0; --y)
            for (int z = hd.gridZ - 1; z >= 0; --z)
              for (int x = 0; x < hd.gridX; ++x)
                if (!filled(y, x, z)) {
                  p.Tap(sb::GameObject::Find(Name("ExtraPiece", y + 1, x, z)));
                  ++taps;
                }
          p.h.Step(2);
        } else {
          // Build layer by layer, the back row first, so that no new block stands in front of the next tap.
          for (int y = 0; y < hd.layers; ++y) {
            for (int z = hd.gridZ - 1; z >= 0; --z)
              for (int x = 0; x < hd.gridX; ++x)
                if (filled(y, x, z)) {
                  p.Tap(y == 0 ? sb::GameObject::Find("grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y1")
                               : sb::GameObject::Find(Name("ModelPieceY", y, x, z)));
                  ++taps;
                }
          }
        }
        EXPECT_EQ(Data::Mistakes, 0);
        EXPECT_EQ(Data::modelMemberCount, hd.pieces) << "layer " << Data::currentLayer;
        ASSERT_TRUE(sb::UiTesting::Press(p.h, "CheckButton"));
        auto* check = Data::scriptObject->GetComponent<VictoryCheck>();
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->won);
        won += check->won;
        p.h.Step(2);
        if (n == kCounts[type][rank]) {
          perFolder +=
              " " + folder + " " + std::to_string(p.turns - turnsBefore) + "/" + std::to_string(taps - tapsBefore);
        }
      }
  EXPECT_EQ(won, 340);
  // How often the starting view hid the place to tap: the camera turns a child needs over the whole game.
  RecordProperty("taps", taps);
  RecordProperty("cameraTurns", p.turns);
  std::printf("packaged levels: %d won, %d taps, %d of them after turning the camera; per folder:%s\n", won, taps,
              p.turns, perFolder.c_str());
}

}  // namespace
