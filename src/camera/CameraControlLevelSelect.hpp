// Slides its object (a camera) along the world z axis between two limits with the up and down keys or a
// one-finger swipe. The game has no level-select strip (levels follow one another, chosen by the game), so no
// scene carries it; it is kept whole for a menu that wants one.
#pragma once

#include <array>

#include "platform/Platform.hpp"

class CameraControlLevelSelect : public sb::Behaviour<CameraControlLevelSelect> {
 public:
  float speed = 4;
  float maxSpeed = 8;
  std::array<float, 2> minMaxPos{35, 500};  // the lower and upper limit of z
  float controlStep = 1;

  static constexpr float kPhoneSpeed = 1, kPhoneMaxSpeed = 2;

  void Start() override;
  void Update() override;

 private:
  void MoveZ(float dz);
};
