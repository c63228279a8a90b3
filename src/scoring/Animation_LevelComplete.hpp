// The animation between two won levels: both models fly off, and then the building scene is loaded again, which
// starts the next level. While it runs `animationGoing` is set: the closing turn stops and a star display still
// running finishes at once.
#pragma once

#include "platform/Platform.hpp"

class Animation_LevelComplete : public sb::Behaviour<Animation_LevelComplete> {
 public:
  int animCount = 1;            // closing animations to choose among
  bool animationGoing = false;  // set when the animation starts, never cleared (the scene ends with it)

  // Takes the camera from the player and chooses the animation.
  void RandomAnim();
  // Starts animation number `animation` (0, the fly-off; other numbers start nothing).
  void ChooseAnim(int animation);
  // The number RandomAnim chooses for a draw r in [0, 1] among n animations.
  static int Choose(float r, int n);
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine FlyOff();
};
