// The building-scene camera on desktops: holding the right button turns both models (faster the farther the
// mouse is from where it was pressed), the scroll wheel tilts the camera about the anchor, and holding the middle
// button moves the camera towards or away from the models. The wheel keeps the touch camera's pitch limits.
#pragma once

#include "platform/Platform.hpp"

class ComputerCamera : public sb::Behaviour<ComputerCamera> {
 public:
  // Scene values:
  float turnSpeed = 10.0f;  // degrees per frame per screen width of mouse offset: a hand's width turns steadily
  float panSpeed = 0.5f;    // degrees per step of a wheel tilt (ten steps: 5 degrees a notch)
  float zoomSpeed = 0.5f;   // units per frame per screen height of mouse offset
  sb::Vector3 mouseOrigin{0, 0, 0};
  bool isRotating = false;
  bool isZooming = false;
  sb::GameObjectRef anchor;  // the camera anchor (taken from the scene's hub when not given)
  sb::GameObjectRef model;
  sb::GameObjectRef infoModel;

  void Start() override;
  void Update() override;
  // One scroll-wheel tilt: ten small orbits 0.01 s apart; dir +1 or -1.
  void wheelPan(int dir);

  // One small tilt about the anchor, within the touch camera's pitch limits.
  void TiltStep(float degrees);

 private:
  float SignedPitch() const;
  sb::Routine WheelPanRoutine(int dir);
};
