// A vertical slider at the right screen edge whose value sets the camera's tilt about the camera anchor. A helper
// of the building-scene camera; the component sits on the camera it tilts.
#pragma once

#include "platform/Platform.hpp"

class CameraAngleAdjustSlider : public sb::Behaviour<CameraAngleAdjustSlider> {
 public:
  sb::Handle<sb::Slider> cameraSlider;
  sb::GameObjectRef anchor;  // taken from the scene's hub when it starts
  float prevValue = 65;      // the slider value last applied

  void Start() override;
  // Tilts by the change of the slider's value since the last time; bound to the slider's value changes.
  void AdjustCameraAngle();
  bool WantsUpdate() const override { return false; }
};
