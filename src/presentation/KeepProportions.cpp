#include "presentation/KeepProportions.hpp"

void KeepProportions::Awake() {
  if (auto* rt = GetComponent<sb::RectTransform>()) {
    anchorMin_ = rt->anchorMin;
    anchorMax_ = rt->anchorMax;
  }
}

void KeepProportions::Apply() {
  auto* rt = GetComponent<sb::RectTransform>();
  if (!rt) return;
  const float W = presentation::ScreenW(), H = presentation::ScreenH();
  // From the scene's own anchors each time, so laying out again never drifts.
  rt->anchorMin = anchorMin_;
  rt->anchorMax = anchorMax_;
  if (AdjustY)
    rt->anchorMax.y = rt->anchorMin.y + percentageFactor * (anchorMax_.x - anchorMin_.x) * W / H;
  else
    rt->anchorMax.x = rt->anchorMin.x + percentageFactor * (anchorMax_.y - anchorMin_.y) * H / W;
}
