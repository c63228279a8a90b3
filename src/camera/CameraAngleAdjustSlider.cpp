/*
 * Places the slider by the screen's size and turns its value changes into rotations of the camera
 * about the anchor.
 */
#include "camera/CameraAngleAdjustSlider.hpp"

#include "core/Data.hpp"

namespace {
constexpr float kStartValue = 80;
constexpr float kFromRightEdge = 35;
constexpr float kWidth = 40;
}  // namespace

void CameraAngleAdjustSlider::Start() {
  anchor = Data::cameraAnchor;
  if (sb::Slider* slider = cameraSlider.get()) {
    slider->SetValueWithoutNotify(kStartValue);
    if (auto* rt = slider->GetComponent<sb::RectTransform>()) {
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->sizeDelta = {kWidth, static_cast<float>(2 * sb::Screen::height() / 3)};
      rt->SetAnchoredPosition(
          {static_cast<float>(sb::Screen::width()) - kFromRightEdge, static_cast<float>(sb::Screen::height()) / 2});
    }
  }
  // The silent set above triggers no callback, so the first tilt is applied here: 80 - 65 = 15
  // degrees. The anchor must be set by then.
  AdjustCameraAngle();
}

void CameraAngleAdjustSlider::AdjustCameraAngle() {
  sb::Slider* slider = cameraSlider.get();
  if (!slider) return;
  const float value = slider->value();
  if (anchor) transform().RotateAround(anchor->transform().position(), anchor->transform().right(), value - prevValue);
  prevValue = value;
}
