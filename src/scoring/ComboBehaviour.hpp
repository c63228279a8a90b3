// The diamond earned by a full combo and the pulse of the balance counter.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ComboBehaviour : public sb::Behaviour<ComboBehaviour> {
 public:
  sb::Vector3 pos2{0, 0, 0};  // where a diamond of the deconstruction exercise starts

  void GetDiamond();
  void AdjustCounter();
};
