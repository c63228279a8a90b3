/*
 * Turns a click into a level choice on the PlayerInfo record and loads the building scene. With
 * the camera near enough, OnMouseDown records the choice before starting Hop, whose last step
 * loads the scene.
 */
#include "progress/LoadLevel.hpp"

#include <cmath>
#include <string_view>

#include "core/Data.hpp"
#include "progress/PlayerInfo.hpp"

namespace {
constexpr int kBuildScene = 1;
constexpr float kNearEnough = 100;  // depth distance from the camera within which a click starts play
}  // namespace

void LoadLevel::Start() { levelName = gameObject()->name; }

void LoadLevel::OnMouseDown() {
  sb::GameObject* cam = sb::GameObject::FindWithTag("MainCamera");
  if (cam && std::fabs(cam->transform().position().z - transform().position().z) < kNearEnough) LoadGamePlay(false);
  StartRoutine(Hop());
}

// The chosen level hops up 0.6 units and back, then the building scene loads.
sb::Routine LoadLevel::Hop() {
  // The steps shrink from 0.075 to 0.005, so the rise slows: (15 + ... + 1) * 0.005 = 0.6.
  for (int i = 15; i >= 1; --i) {
    transform().Translate({0, i * 0.005f, 0}, sb::Transform::Space::World);
    co_await sb::WaitForSeconds{0.01f};
  }
  // The same steps in reverse end at the starting height; i = 0 only adds a pause at the top.
  for (int i = 0; i <= 15; ++i) {
    transform().Translate({0, -i * 0.005f, 0}, sb::Transform::Space::World);
    co_await sb::WaitForSeconds{0.01f};
  }
  sb::SceneManager::LoadScene(kBuildScene);
}

void LoadLevel::LoadGamePlay(bool ByPassLevelSelect) {
  gameManager = sb::GameObject::FindWithTag("GameManager");
  auto* pI = gameManager ? gameManager->GetComponent<PlayerInfo>() : nullptr;
  if (!pI) {
    sb::Debug::LogWarning("No player record to start a level with.");
    return;
  }
  if (ByPassLevelSelect) {
    pI->levelName = "Start";
    // Set before the tests below, so a bypass takes the sequence branch whatever the object's
    // name.
    levelName = "Start";
  } else {
    pI->levelName = levelName;
  }
  if (levelName == "SandBox") {
    pI->gameMode = 4;
    Data::editorMode = true;
    Data::sandBoxMode = true;
  } else if (levelName == "Start" || std::string_view(levelName).starts_with("Sequence")) {
    pI->sequence = true;
  }
  if (ByPassLevelSelect) sb::SceneManager::LoadScene(kBuildScene);
}
