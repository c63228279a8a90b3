/*
 * Key and swipe turns are applied separately, so both can add up in one frame, and neither is
 * scaled by frame time.
 */
#include "camera/MainMenuCameraControl.hpp"

#include <algorithm>

void MainMenuCameraControl::Start() {
  if (sb::Application::platform() == sb::RuntimePlatform::Android) {
    maxTurnSpeed = kPhoneMaxTurnSpeed;
    turnSpeed = kPhoneTurnSpeed;
  }
}

void MainMenuCameraControl::Update() {
  // While a name is typed, W and S are letters, not turns.
  if (!sb::Ui::focusedInputField()) {
    const float axis = sb::Input::GetAxisRaw("Vertical");
    if (axis < 0) transform().Rotate(sb::Vector3{0, 1, 0}, -kKeyTurn);
    if (axis > 0) transform().Rotate(sb::Vector3{0, 1, 0}, kKeyTurn);
  }
  if (sb::Input::touchCount() == 1) {
    const sb::Touch t = sb::Input::GetTouch(0);
    if (t.phase == sb::TouchPhase::Moved) {
      const float dy = t.deltaPosition.y;
      // By default a dy of 10 gives -2 degrees, clamped to -1; with the Android values, anything
      // beyond 0.6 pixels reaches the 0.3 cap.
      transform().Rotate(sb::Vector3{0, 1, 0}, std::clamp(-turnSpeed * dy, -maxTurnSpeed, maxTurnSpeed));
    }
  }
}
