#include "scenes/GameScenes.hpp"

#include "platform/Platform.hpp"

namespace scenes {

// Scene 0 until the player-selection scene exists: a camera looking at an empty stage.
void BuildStandInScene() {
  auto* cam = sb::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<sb::Camera>();
  cam->transform().SetPosition({0, 5, -8});
  cam->transform().LookAt(sb::Vector3{0, 0, 0});
}

}  // namespace scenes
