#include "camera/BackArrow.hpp"

#include "core/Data.hpp"
#include "scoring/QuitModelingButton.hpp"

namespace {
constexpr int kPlayerSelectScene = 0;
}

void BackArrow::LoadFirstScene() {
  // The home button's own way out, when the scene has it: one leave, however many presses.
  if (Data::scriptObject)
    if (auto* quit = Data::scriptObject->GetComponent<QuitModelingButton>()) {
      quit->Quit();
      return;
    }
  // Otherwise the record goes first and the scene is asked for last, so no later request in the frame can start
  // the building scene without a player.
  if (sb::GameObject* gm = Data::gameManager.get()) sb::Destroy(gm);
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}
