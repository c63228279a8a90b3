// The building-scene camera on phones and tablets. A horizontal drag turns both models about their own vertical
// axes, a vertical drag tilts the camera about the camera anchor, a pinch changes the field of view. It also owns
// the opening zoom into the model and the camera drive after a failed level.
//
// A drag only moves anything once it has travelled more than 100 pixels (or lasted 40 frames); from then on
// `hasRotated` stays set until just after the last finger lifts, and block placing ignores taps while it is set,
// so a drag that turns the camera is never also a tap that places a block.
#pragma once

#include "platform/Platform.hpp"

class TouchScreenCamera : public sb::Behaviour<TouchScreenCamera> {
 public:
  // Scene values, chosen for a child's finger on a screen of 115 dpi (Start scales them to the real density):
  float turnSpeed = 15.0f;             // degrees per pixel per second: an inch of finger turns about 26 degrees
  float maxTurnSpeed = 8.0f;           // degrees per frame: a flick never spins the model out of sight
  float tiltSpeed = 8.0f;              // degrees per pixel per second: an inch of finger tilts about 15 degrees
  float maxTiltSpeed = 2.5f;           // degrees per frame: tilting stays slower than turning, calmer to watch
  float perspectiveZoomSpeed = 0.08f;  // degrees of field of view per pixel of pinch
  float orthoZoomSpeed = 0.01f;        // orthographic size per pixel of pinch
  float minimumZoom = 30.0f;           // field of view bounds: close enough to see a block, never a fish-eye
  float maximumZoom = 80.0f;
  float minCamAngle = 20.0f;  // pitch bounds: never so flat that the grid hides behind the model ...
  float maxCamAngle = 85.0f;  // ... and just short of straight down

  sb::GameObjectRef model;
  sb::GameObjectRef infoModel;
  sb::Vector2 touchDeltaPosition{0, 0};
  bool control = true;   // master switch (the opening zoom holds it off until it ends)
  bool yControl = true;  // tilting allowed (the camera tutorial switches it)
  bool hasRotated = false;
  int delayMovementRoutineCount = 0;
  sb::GameObjectRef UIcamera;  // the camera of the hint layer; its field of view follows this camera's
  sb::GameObjectRef dummy;     // probe on which a tilt is tried first
  sb::Handle<sb::Camera> cam;
  int CubeDelayRoutines = 0;
  sb::GameObjectRef anchor;
  sb::Vector2 curSpeed{0, 0};
  sb::Vector2 maxDelta{3, 3};
  bool deltaControl = true;

  void Start() override;
  void Update() override;

  // The opening zoom, started by the scene start-up.
  void ZoomIntoModel();
  // The drive after the fifth mistake: the grid stops answering taps and the camera rises and levels out.
  void FailCameraDrive();
  // The pinch, tilt and turn steps.
  void Zoom();
  void Pan();
  void Rotate();
  // Timed routines of the gestures and the fail drive.
  void DelayMovement();
  void DelayCubes();
  void FadeCameraOut();
  // The models move by themselves (the grid's turn, the point-symmetry flip): while any such hold is on, the
  // camera takes no drag or pinch and taps stay off, whatever the opening zoom or a gesture's end would give
  // back. Holds nest; the last release gives the camera back (once the opening zoom has ended).
  void HoldStill(bool on);
  bool held() const { return holds_ > 0; }

 private:
  sb::Camera* Cam();
  void FollowFieldOfView();
  sb::Routine ZoomIntoModelRoutine();
  sb::Routine DelayMovementRoutine();
  sb::Routine DelayCubesRoutine();
  sb::Routine FadeCameraOutRoutine();
  bool failed_ = false;  // the level has failed: the gesture flag stays set, taps stay off
  int holds_ = 0;        // HoldStill calls not yet released
  bool zooming_ = false;  // the opening zoom runs
};
