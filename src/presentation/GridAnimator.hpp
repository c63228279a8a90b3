// A gentle bob: after a wait (a second more for a practised player in a copy or deconstruction level, then a
// random 0 to 3 seconds, so objects started together move out of step) the object rises and sinks by a
// hair's breadth, 180 steps of two frames each, for ever. Not in the level editor.
#pragma once

#include "platform/Platform.hpp"

class GridAnimator : public sb::Behaviour<GridAnimator> {
 public:
  static constexpr int kSteps = 180;
  static constexpr float kHeight = 0.001f;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  float startDelay() const { return delay_; }  // seconds before the bob begins

 private:
  sb::Routine Bob();
  float delay_ = 0;
};
