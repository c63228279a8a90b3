// The level editor's exercise-type toggles.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ToggleBehaviour : public sb::Behaviour<ToggleBehaviour> {
 public:
  sb::GameObjectRef toggleGroup;
  bool updateValues = true;

  void WhenToggled(int toggleID);
  void SetToggles(int toggleOn);
};
