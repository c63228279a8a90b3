/*
 * Moves the camera along z, by a fixed step while a key is held and by the finger's travel during
 * a swipe, both through the same clamped move.
 */
#include "camera/CameraControlLevelSelect.hpp"

#include <algorithm>
#include <cmath>

void CameraControlLevelSelect::Start() {
  if (sb::Application::platform() == sb::RuntimePlatform::Android) {
    speed = kPhoneSpeed;
    maxSpeed = kPhoneMaxSpeed;
  }
}

void CameraControlLevelSelect::MoveZ(float dz) {
  sb::Vector3 p = transform().position();
  // Held within the limits after the move, so a fast swipe never leaves the camera past one.
  p.z = std::clamp(p.z + dz, minMaxPos[0], minMaxPos[1]);
  transform().SetPosition(p);
}

void CameraControlLevelSelect::Update() {
  const float z = transform().position().z;
  if (!sb::Ui::focusedInputField()) {
    const float axis = sb::Input::GetAxisRaw("Vertical");
    if (axis < 0 && z > minMaxPos[0])
      MoveZ(-controlStep);
    else if (axis > 0 && z < minMaxPos[1])
      MoveZ(controlStep);
  }
  if (sb::Input::touchCount() == 1) {
    const sb::Touch t = sb::Input::GetTouch(0);
    if (t.phase == sb::TouchPhase::Moved) {
      const float dy = t.deltaPosition.y;
      // On Android, where speed is 1 and the cap 2, a finger movement of 5 pixels gives a step of
      // 2.
      const float step = std::min(std::fabs(dy) * speed, maxSpeed);
      // Read again because the keys may have moved the camera earlier in this update.
      const float now = transform().position().z;
      if (dy > 0 && now > minMaxPos[0])
        MoveZ(-step);
      else if (dy < 0 && now < minMaxPos[1])
        MoveZ(step);
    }
  }
}
