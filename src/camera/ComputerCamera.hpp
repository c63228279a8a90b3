// The building-scene camera on desktops: mouse turning and zooming.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ComputerCamera : public sb::Behaviour<ComputerCamera> {
 public:
};
