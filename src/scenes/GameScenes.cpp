/*
 * Ties scene numbers to their builders; StartPlayAs loads the building scene as 1.
 */
#include "scenes/GameScenes.hpp"

#include "platform/World.hpp"

namespace scenes {

void RegisterGameScenes() {
  sb::SceneManager::Register(0, "PlayerSelect", BuildPlayerSelectScene);
  sb::SceneManager::Register(1, "BuildScene", BuildBuildScene);
}

}  // namespace scenes
