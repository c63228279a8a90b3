// The building-scene camera on phones and tablets: turning, zooming, the zoom-in at the start.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class TouchScreenCamera : public sb::Behaviour<TouchScreenCamera> {
 public:
  bool hasRotated = false;  // the last touch was a drag, not a tap
  bool control = true;

  void ZoomIntoModel();
  void FailCameraDrive();
};
