// The home button of the building scene: at any time it leaves the level for the player-selection scene, showing
// the loading indicator in the player's language on the way.
#pragma once

#include <array>

#include "platform/Platform.hpp"

class QuitModelingButton : public sb::Behaviour<QuitModelingButton> {
 public:
  sb::GameObjectRef loadingIndicator;  // template, made under the interface canvas when leaving
  // The loading text is the "loading" text in the stored language (0 not chosen yet and unknown values: English).

  // The home button; the flag has no effect on the game.
  void Quit(bool flag = false);
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Leave();
  bool leaving_ = false;
};
