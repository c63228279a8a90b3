// The down button: moves the work one layer down (nothing on layer 1).
#pragma once

#include "platform/Platform.hpp"

class GotoLowerLayer : public sb::Behaviour<GotoLowerLayer> {
 public:
  void GoToLowerLayer();
  bool WantsUpdate() const override { return false; }
};
