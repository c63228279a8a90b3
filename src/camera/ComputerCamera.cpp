#include "camera/ComputerCamera.hpp"

#include "core/Data.hpp"

namespace {
constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;
constexpr int kWheelSteps = 10;
constexpr float kWheelStepSeconds = 0.01f;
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

sb::Routine ComputerCamera::WheelPanRoutine(int dir) {
  for (int i = 0; i < kWheelSteps; ++i) {
    if (anchor) {
      const float degrees = dir > 0 ? -panSpeed : panSpeed;
      transform().RotateAround(anchor->transform().position(), anchor->transform().right(), degrees);
    }
    co_await sb::WaitForSeconds{kWheelStepSeconds};
  }
}
