#include "scoring/PreserveCheckButton.hpp"

void PreserveCheckButton::Start() {
  auto* rt = GetComponent<sb::RectTransform>();
  if (!rt || sb::Screen::width() <= 0) return;
  const float h = static_cast<float>(sb::Screen::height());
  const float w = static_cast<float>(sb::Screen::width());
  rt->anchorMin.x = rt->anchorMax.x - (rt->anchorMax.y - rt->anchorMin.y) * h / w;
}
