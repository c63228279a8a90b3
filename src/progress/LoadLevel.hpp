// A clickable level object of a menu scene: clicking it starts the building scene, as the free-building
// sandbox ("SandBox") or with levels following one another ("Start", or a name beginning "Sequence").
#pragma once

#include <string>

#include "platform/Platform.hpp"

class LoadLevel : public sb::Behaviour<LoadLevel> {
 public:
  std::string levelName;
  sb::GameObjectRef gameManager;

  void Start() override;
  void OnMouseDown() override;
  void LoadGamePlay(bool ByPassLevelSelect);
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Hop();
};
