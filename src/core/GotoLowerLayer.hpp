// The down button: moves the work one layer down.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class GotoLowerLayer : public sb::Behaviour<GotoLowerLayer> {
 public:
  void GoToLowerLayer();
};
