// Puts its object's renderer in a sorting layer and order when it starts (for sprites and see-through things
// that must be drawn before or after others).
#pragma once

#include <string>

#include "platform/Platform.hpp"

class RenderOrderScript : public sb::Behaviour<RenderOrderScript> {
 public:
  int sortingOrder = 0;
  std::string layerName = "Default";

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
