#include "presentation/PreservePosition.hpp"

void PreservePosition::Awake() {
  if (auto* rt = GetComponent<sb::RectTransform>()) width_ = rt->size().x;
  offset_ = offset;
  moveX_ = moveX;
}

void PreservePosition::Apply() {
  auto* rt = GetComponent<sb::RectTransform>();
  if (!rt) return;
  const float W = presentation::ScreenW(), H = presentation::ScreenH();
  if (scalable) {
    rt->anchorMin.x = rt->anchorMax.x - (rt->anchorMax.y - rt->anchorMin.y) * H / W;
    return;
  }
  // A ratio of floats: below 639 pixels an integer ratio would be 0 and the element would vanish.
  const float k = presentation::LayoutHeight() / 639.0f;
  offset = static_cast<float>(static_cast<int>(offset_ * k));
  moveX = static_cast<int>(static_cast<float>(moveX_) * k);
  const float s = static_cast<float>(static_cast<int>(k * width_));
  const float c = static_cast<float>(static_cast<int>(-0.5f * s - offset));
  // A square of side s whose top right corner stands at (c + moveX, c) from the anchor.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {s, s};
  const sb::Vector2 corner{c + static_cast<float>(moveX), c};
  rt->SetAnchoredPosition(corner - sb::Vector2{(1 - rt->pivot.x) * s, (1 - rt->pivot.y) * s});
}
