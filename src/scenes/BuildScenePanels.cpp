#include "scenes/BuildScenePanels.hpp"

#include "platform/Platform.hpp"

namespace scenes {

void BuildScenePanels(sb::GameObject* uiCanvas, sb::GameObject* scriptObject, sb::GameObject* mainCamera) {
  (void)uiCanvas;
  (void)scriptObject;
  (void)mainCamera;
}

}  // namespace scenes
