// The clear button: starts the level afresh by loading the building scene again (outside a replay the level
// choice picks the level anew; nothing is recorded, so it is the same level). Once the level is won or failed it
// does nothing: the result panels lead on from there.
#pragma once

#include "platform/Platform.hpp"

class Clear_Button : public sb::Behaviour<Clear_Button> {
 public:
  void ClearItems();
  bool WantsUpdate() const override { return false; }
};
