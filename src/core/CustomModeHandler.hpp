// Changes the building scene's interface for practice levels: a grey background, no medals button and no
// world path, and the skip button shown.
#pragma once

#include "platform/Platform.hpp"

class CustomModeHandler : public sb::Behaviour<CustomModeHandler> {
 public:
  sb::GameObjectRef backGround;  // an interface image
  sb::GameObjectRef achievementsButton;
  sb::GameObjectRef progress;
  sb::GameObjectRef nextLevelButton;

  void Procedure();
  bool WantsUpdate() const override { return false; }
};
