// The level editor's grid size sliders.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class AdjustGridSize : public sb::Behaviour<AdjustGridSize> {
 public:
  sb::GameObjectRef xSlider;
  sb::GameObjectRef zSlider;

  void AdjustGrid();
};
