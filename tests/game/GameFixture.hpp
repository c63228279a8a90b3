// A building-scene level played through the harness on the small levels of tests/fixtures/levels_game: a
// player whose record says which exercise and rank come next, taps on cells and block tops through the camera,
// presses on the scene's buttons, and reads of what the child would see and what was saved.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/audio/AudioTesting.hpp"
#include "platform/ui/UiTesting.hpp"
#include "presentation/Effects.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace gametest {

inline const std::string kLevels = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels_game";

// Frames from the scene load until the opening zoom has ended and taps land where they are aimed.
constexpr int kSettleFrames = 75;
// Frames a placed block takes to rise into its place and grow to its size (so that its top can be tapped).
constexpr int kArriveFrames = 25;
constexpr int kFramesPerSecond = 60;

// A folder of levels of their own for one test, removed afterwards.
struct LevelFolder {
  std::string root;
  explicit LevelFolder(const std::string& name)
      : root(testing::TempDir() + "/sb-game-levels-" + std::to_string(getpid()) + "-" + name) {
    Remove();
  }
  ~LevelFolder() { Remove(); }
  void Remove() const {
    if (sb::Directory::Exists(root)) sb::Directory::Delete(root);
  }
  void Write(const std::string& folder, const std::string& file, const std::vector<std::string>& lines) const {
    sb::Directory::CreateDirectory(root + "/" + folder);
    sb::File::WriteAllLines(root + "/" + folder + "/" + file, lines);
  }
};

// What the skill file says for one exercise type: stored rank, rise counter, wins, failures, seconds, pieces,
// mistakes.
struct Counters {
  int rank = 0, rise = 0, wins = 0, failures = 0, seconds = 0, pieces = 0, mistakes = 0;
};

struct Game {
  sb::Harness h;
  std::string player = "Mia";

  // `touch`: a phone, whose camera is turned by fingers.
  explicit Game(uint32_t seed = 1, const std::string& levels = kLevels, bool touch = false)
      : h(Config(seed, levels, touch)) {
    scenes::RegisterGameScenes();
  }
  static sb::HarnessConfig Config(uint32_t seed, const std::string& levels = kLevels, bool touch = false) {
    sb::HarnessConfig c;
    c.levelsDir = levels;
    c.touch = touch;
    if (touch) c.platform = sb::RuntimePlatform::Android;
    c.seed = seed;
    return c;
  }

  std::string Folder() const { return h.dataDir() + "/" + player; }

  // A player whose skill file holds these wins per exercise type (the types take turns in threes, so wins of
  // {3, 0, 0} bring symmetry next and {3, 3, 0} deconstruction) and these stored ranks.
  void Record(std::vector<int> wins, std::vector<int> ranks = {}) {
    PlayerData d;
    for (size_t t = 0; t < wins.size(); ++t) d.rank.at(static_cast<int>(t), 2) = wins[t];
    for (size_t t = 0; t < ranks.size(); ++t) d.rank.at(static_cast<int>(t), 0) = ranks[t];
    sb::Directory::CreateDirectory(Folder());
    sb::File::WriteAllBytes(Folder() + "/Skill.dat", d.ToBytes());
  }

  // Picks the player (as the player-selection scene does), loads the building scene and lets it settle.
  // `sequenceState` is the number of levels already passed in this run of play (2 keeps a rank 4 player at rank 4).
  void Play(int sequenceState = 0, bool practice = false, int practiceType = 0, int practiceRank = 0) {
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs(player, error)) << error;
    auto* info = sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>();
    info->sequenceState = sequenceState;
    if (practice) {
      info->customMode = true;
      info->gameMode = practiceType;
      info->rank = practiceRank;
    }
    h.Step();
    ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
    ASSERT_TRUE(Data::pI);
    h.Step(kSettleFrames);
  }

  static sb::GameObject* Cell(int x, int z, int y = 1) {
    return sb::GameObject::Find("grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + std::to_string(y));
  }
  static sb::GameObject* Block(int y, int x, int z) {
    return sb::GameObject::Find("ModelPieceY" + std::to_string(y) + "X" + std::to_string(x) + "Z" + std::to_string(z));
  }
  static VictoryCheck* Check() { return Data::scriptObject->GetComponent<VictoryCheck>(); }
  static HintSystem* Hints() { return Data::hints.get(); }
  static int Placed(int y, int x, int z) { return Data::gridMembers->Layer[0][y - 1][x][z][0]; }

  // A tap on a cell or block at its place on the screen, then the frames the new block takes to arrive.
  void Tap(sb::GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(h.TapObject(obj)) << obj->name << " is not on the screen";
    h.Step(kArriveFrames);
  }
  void TapCell(int x, int z, int y = 1) { Tap(Cell(x, z, y)); }
  void TapTop(int y, int x, int z) { Tap(Block(y, x, z)); }

  // The scene's buttons, pressed where they are on the screen.
  void Press(const char* name) { ASSERT_TRUE(sb::UiTesting::Press(h, name)) << name; }
  void PressCheck() { Press("CheckButton"); }

  Counters Saved(int type) const {
    const PlayerData d = PlayerData::FromBytes(sb::File::ReadAllBytes(Folder() + "/Skill.dat"));
    auto v = [&](int c) { return d.rank.at(type, c); };
    return {v(0), v(1), v(2), v(3), v(4), v(5), v(6)};
  }
  int SavedStars() const { return PlayerData::FromBytes(sb::File::ReadAllBytes(Folder() + "/Skill.dat")).stars; }
  std::vector<std::string> ResultsLog() const {
    const std::string path = CreateAndReadData::LogPath(player);
    return sb::File::Exists(path) ? CreateAndReadData::ReadLines(path) : std::vector<std::string>{};
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : ResultsLog()) n += l == line;
    return n;
  }
};

}  // namespace gametest
