// Keeps its object above the camera anchor, following it smoothly; `Zoom` raises or lowers the anchor. A helper
// of the building-scene camera for scenes that want a camera riding above the grid.
#pragma once

#include "platform/Platform.hpp"

class HandleCamera : public sb::Behaviour<HandleCamera> {
 public:
  sb::GameObjectRef anchor;  // taken from the scene's hub when it starts
  float smoothTime = 0.5f;
  sb::Vector3 velocity{0, 0, 0};
  bool control = true;

  void Start() override;
  void Update() override;
  // Raises the anchor by `dir` units (negative lowers it).
  void Zoom(int dir);

  // Critically damped approach of `current` towards `target` (no speed limit), as the follow uses it.
  static sb::Vector3 SmoothDamp(sb::Vector3 current, sb::Vector3 target, sb::Vector3& velocity, float smoothTime,
                                float deltaTime);
};
