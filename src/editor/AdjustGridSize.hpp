// The level editor's grid size sliders, "SliderX" and "SliderZ" on the editor canvas: they set the width and
// the depth of the grid apart, while the model has one layer (the first press of the up button hides them).
#pragma once

#include "platform/Platform.hpp"

class AdjustGridSize : public sb::Behaviour<AdjustGridSize> {
 public:
  sb::GameObjectRef xSlider;
  sb::GameObjectRef zSlider;

  // The sliders' change handler.
  void AdjustGrid();

  bool WantsUpdate() const override { return false; }
};
