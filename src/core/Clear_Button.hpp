// The clear button: starts the level afresh by loading the building scene again (outside a replay the level
// choice picks the level anew; nothing is recorded, so it is the same level). Once the level is won or failed it
// does nothing: the result panels lead on from there.
#pragma once

#include "platform/Platform.hpp"

class Clear_Button : public sb::Behaviour<Clear_Button> {
 public:
  sb::GameObjectRef button;  // the clear button itself, put away when the level is over (scene setting)

  void ClearItems();
  // Puts the button away once the level is won or failed, so that the result panel's own replay button is
  // the only round arrow on the screen.
  void Update() override;
};
