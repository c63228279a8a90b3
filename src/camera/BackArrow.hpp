// A back button from the building scene to the player-selection scene. The building scene's home button does
// this already (with the loading text, the click and the short pause), so no scene carries a second one; a button
// that does bind it goes home the same way.
#pragma once

#include "platform/Platform.hpp"

class BackArrow : public sb::Behaviour<BackArrow> {
 public:
  // Leaves for the player-selection scene, which starts afresh with a record of its own.
  void LoadFirstScene();
  bool WantsUpdate() const override { return false; }
};
