// The animation between two levels.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class Animation_LevelComplete : public sb::Behaviour<Animation_LevelComplete> {
 public:
  bool animationGoing = false;
};
