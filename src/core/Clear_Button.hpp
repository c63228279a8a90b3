// The clear button: starts the level afresh.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class Clear_Button : public sb::Behaviour<Clear_Button> {
 public:
  void ClearItems();
};
