#include "camera/ComputerCamera.hpp"

#include <cmath>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"

namespace {
constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;
constexpr int kWheelSteps = 10;
constexpr float kWheelStepSeconds = 0.01f;
// The touch camera's own pitch limits, for a scene without one.
constexpr float kMinPitch = 20.0f;
constexpr float kMaxPitch = 85.0f;
}  // namespace

void ComputerCamera::Start() {
  model = Data::model;
  infoModel = Data::infoModel;
  if (!anchor) anchor = Data::cameraAnchor;
}

void ComputerCamera::Update() {
  const sb::Vector2 mouse = sb::Input::mousePosition();
  if (sb::Input::GetMouseButtonDown(kRightButton)) {
    mouseOrigin = {mouse.x, mouse.y, 0};
    isRotating = true;
  }
  if (sb::Input::GetMouseButtonDown(kMiddleButton)) {
    mouseOrigin = {mouse.x, mouse.y, 0};
    isZooming = true;
  }
  if (!sb::Input::GetMouseButton(kRightButton)) isRotating = false;
  if (!sb::Input::GetMouseButton(kMiddleButton)) isZooming = false;

  const float w = static_cast<float>(std::max(sb::Screen::width(), 1));
  const float h = static_cast<float>(std::max(sb::Screen::height(), 1));
  if (isRotating && model) {
    // The origin stays where the button went down: holding the mouse away keeps the models turning.
    const float v = (mouse.x - mouseOrigin.x) / w;
    model->transform().Rotate(sb::kUp, -turnSpeed * v, sb::Transform::Space::Self);
    if (!Data::symmetryMode && infoModel)
      infoModel->transform().Rotate(sb::kUp, -turnSpeed * v, sb::Transform::Space::Self);
  }

  const float wheel = sb::Input::GetAxis("Mouse ScrollWheel");
  if (wheel < 0) wheelPan(+1);
  if (wheel > 0) wheelPan(-1);

  if (isZooming) {
    const float v = (mouse.y - mouseOrigin.y) / h;
    transform().SetPosition(transform().position() + transform().forward() * (v * zoomSpeed));
  }
}

void ComputerCamera::wheelPan(int dir) { StartRoutine(WheelPanRoutine(dir)); }

// The camera's pitch in degrees, signed: looking down is positive, up negative.
float ComputerCamera::SignedPitch() const {
  float x = std::fmod(transform().eulerAngles().x, 360.0f);
  if (x < 0) x += 360.0f;
  return x > 180.0f ? x - 360.0f : x;
}

// One step of a wheel tilt, kept within the touch camera's pitch limits: a step that would take the pitch
// further beyond them, or over the top, is taken back. (The camera never tilts under the grid.) A step that
// brings a pitch from outside the limits back towards them is kept.
void ComputerCamera::TiltStep(float degrees) {
  if (!anchor) return;
  float minPitch = kMinPitch, maxPitch = kMaxPitch;
  if (const TouchScreenCamera* touch = Data::touchScreenCamera.get()) {
    minPitch = touch->minCamAngle;
    maxPitch = touch->maxCamAngle;
  }
  const sb::Vector3 point = anchor->transform().position();
  const sb::Vector3 axis = anchor->transform().right();
  const float before = SignedPitch();
  transform().RotateAround(point, axis, degrees);
  const float after = SignedPitch();
  const bool overTheTop = transform().up().y < 0;
  const bool beyond = (after > maxPitch && after > before) || (after < minPitch && after < before);
  if (overTheTop || beyond) transform().RotateAround(point, axis, -degrees);
}

sb::Routine ComputerCamera::WheelPanRoutine(int dir) {
  for (int i = 0; i < kWheelSteps; ++i) {
    TiltStep(dir > 0 ? -panSpeed : panSpeed);
    co_await sb::WaitForSeconds{kWheelStepSeconds};
  }
}
