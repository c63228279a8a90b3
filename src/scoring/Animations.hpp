// The mascot animations.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class Animations : public sb::Behaviour<Animations> {
 public:
  void Animation(int number);
};
