#include "scenes/GameScenes.hpp"

#include "platform/Platform.hpp"

namespace scenes {

// The building scene; filled in as its components arrive.
void BuildBuildScene() {
  auto* cam = sb::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<sb::Camera>();
}

}  // namespace scenes
