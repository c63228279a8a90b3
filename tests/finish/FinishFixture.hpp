// Finishing a level, played through the harness on the small one-layer levels of tests/fixtures/levels_finish: a
// player taps cells and extra blocks through the camera, presses the check button and the buttons of the result
// panels, and the test reads what the child sees (rings, texts, panels) and what was saved (Skill.dat, Data.dat,
// History.dat).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "progress/SaveHistory.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryCheck.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

namespace finish {

inline const std::string kLevels = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels_finish";

// Frames from the scene load until the opening zoom has ended and taps land where they are aimed.
constexpr int kSettleFrames = 75;
// Frames a placed or removed block takes to settle (its effect ends).
constexpr int kArriveFrames = 25;
// Frames from the winning press until the panel's buttons have faded in and the stars are all shown.
constexpr int kPanelFrames = 180;

struct Finish {
  sb::Harness h;
  std::string player = "Mia";
  sb::GameObjectRef level;  // the controller object of the level being played; reads null once it is left

  // `dataDir`: the players' files stay there after the harness ends (a game closed and started again).
  explicit Finish(bool touch = false, uint32_t seed = 1, std::string dataDir = {}, sb::Vector2 screen = {1280, 720})
      : h(Config(touch, seed, std::move(dataDir), screen)) {
    scenes::RegisterGameScenes();
  }
  static sb::HarnessConfig Config(bool touch, uint32_t seed, std::string dataDir = {},
                                  sb::Vector2 screen = {1280, 720}) {
    sb::HarnessConfig c;
    c.dataDir = std::move(dataDir);
    c.width = static_cast<int>(screen.x);
    c.height = static_cast<int>(screen.y);
    c.levelsDir = kLevels;
    c.seed = seed;
    c.touch = touch;
    if (touch) c.platform = sb::RuntimePlatform::Android;
    return c;
  }

  std::string Folder() const { return h.dataDir() + "/" + player; }
  std::string HistoryPath() const { return Folder() + "/History.dat"; }
  std::vector<std::string> History() const {
    return sb::File::Exists(HistoryPath()) ? CreateAndReadData::ReadLines(HistoryPath()) : std::vector<std::string>{};
  }

  // Picks the player as the player-selection scene does, loads the building scene and lets it settle.
  void Play(bool sequence = true) {
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs(player, error)) << error;
    sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>()->sequence = sequence;
    h.Step();
    ASSERT_EQ(sb::SceneManager::activeSceneIndex(), 1);
    ASSERT_TRUE(Data::pI);
    level = Data::scriptObject;
    Settle();
  }
  // After a scene load: the opening zoom ends and the level clock runs.
  void Settle() { h.Step(kSettleFrames); }
  // Steps until the building scene has been loaded anew since the level began (the next level, or a replay).
  bool NextScene(int maxFrames = 600) {
    auto anew = [this] { return sb::SceneManager::activeSceneIndex() == 1 && !level && Data::scriptObject; };
    const bool loaded = anew() || h.StepUntil(anew, maxFrames);
    if (!loaded) return false;
    level = Data::scriptObject;
    Settle();
    return true;
  }

  static sb::GameObject* Cell(int x, int z) {
    return sb::GameObject::Find("grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y1");
  }
  // After the journey to the next world the block-style store opens: the child goes on with its proceed button.
  bool ThroughStore(int maxFrames = 1500) {
    if (!h.StepUntil([] { return Shown("ShopProceedButton"); }, maxFrames)) return false;
    return Press("ShopProceedButton");
  }

  static int Target(int x, int z) { return Data::gridMembers->Layer[1][0][x][z][0]; }
  static int Placed(int x, int z) { return Data::gridMembers->Layer[0][0][x][z][0]; }
  static VictoryCheck* Check() { return Data::scriptObject->GetComponent<VictoryCheck>(); }
  static VictoryPanelBehaviour* Panel() { return Data::scriptObject->GetComponent<VictoryPanelBehaviour>(); }
  static UIScript* Ui() { return Data::UIscript.get(); }

  void Tap(sb::GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(h.TapObject(obj)) << obj->name << " is not on the screen";
    h.Step(kArriveFrames);
  }
  void TapCell(int x, int z) { Tap(Cell(x, z)); }

  // A wrong block: a tap on the first empty cell of the target (the block is rejected, the cell is free again).
  void Mistake() {
    for (int x = 0; x < Data::gridX; ++x)
      for (int z = 0; z < Data::gridZ; ++z)
        if (Target(x, z) == 0 && !Data::removePiecesMode) {
          TapCell(x, z);
          return;
        }
    // Deconstruction: a tap on a block that belongs to the target.
    for (sb::GameObject* o : sb::World::current() ? Objects("ModelPiece") : std::vector<sb::GameObject*>{}) {
      Tap(o);
      return;
    }
    FAIL() << "no place for a wrong tap";
  }

  static std::vector<sb::GameObject*> Objects(std::string_view prefix) {
    std::vector<sb::GameObject*> out;
    for (auto& o : sb::World::current()->objects())
      if (!o->IsDestroyed() && o->activeInHierarchy() && std::string_view(o->name).starts_with(prefix))
        out.push_back(o.get());
    return out;
  }

  // The right actions still to do on this one-layer level, one at a time (`count` of them, all by default).
  void RightActions(int count = 1000) {
    if (Data::removePiecesMode) {
      for (sb::GameObject* extra : Objects("ExtraPiece")) {
        if (count-- <= 0) return;
        Tap(extra);
      }
      return;
    }
    for (int x = 0; x < Data::gridX; ++x)
      for (int z = 0; z < Data::gridZ; ++z)
        if (Target(x, z) != 0 && Placed(x, z) == 0) {
          if (count-- <= 0) return;
          TapCell(x, z);
        }
  }

  // Presses the check button where it stands (it shows on the first level only once the model is complete).
  void PressCheck() {
    ASSERT_TRUE(h.StepUntil(
        [] {
          auto* b = sb::UiTesting::Find("CheckButton");
          return b && b->activeInHierarchy();
        },
        120));
    ASSERT_TRUE(sb::UiTesting::Press(h, "CheckButton"));
  }

  // Builds the rest of the level right, presses the check button and waits for the panel's buttons.
  void Win() {
    // The fourth level's camera lesson takes no taps until it is over.
    ASSERT_TRUE(h.StepUntil([] { return !Data::hints || !Data::hints->camTutorial; }, 900));
    RightActions();
    PressCheck();
    ASSERT_TRUE(Check()->won);
    h.Step(kPanelFrames);
  }

  bool Press(std::string_view name) { return sb::UiTesting::Press(h, name); }
  static bool Shown(std::string_view name) {
    sb::GameObject* o = sb::UiTesting::Find(name);
    return o && o->activeInHierarchy();
  }
  static std::string Balance() { return sb::UiTesting::ReadText("BalanceText"); }

  PlayerData Saved() const { return PlayerData::FromBytes(sb::File::ReadAllBytes(Folder() + "/Skill.dat")); }
};

}  // namespace finish
