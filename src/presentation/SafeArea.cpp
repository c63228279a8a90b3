#include "presentation/SafeArea.hpp"

#include "playerselect/Ref.hpp"

namespace {
SafeArea* g_current = nullptr;
}

SafeArea* SafeArea::current() { return g_current; }

void SafeArea::Awake() {
  g_current = this;
  Ref::safeArea = this;  // the player-selection hub reads the left padding from it
}

void SafeArea::Remember() {
  if (!initialized) {
    lastOrientation = sb::Screen::orientation();
    lastResolution = {presentation::ScreenW(), presentation::ScreenH()};
    lastSafeArea = sb::Screen::safeArea();
    RightAdjustOriginals.clear();
    for (const auto& o : RightAdjustRects) {
      auto* rt = o ? o->GetComponent<sb::RectTransform>() : nullptr;
      RightAdjustOriginals.push_back(rt ? rt->anchoredPosition() : sb::Vector2{0, 0});
    }
    initialized = true;
  }
}

void SafeArea::OnDestroy() {
  if (g_current == this) g_current = nullptr;
}

float SafeArea::CanvasWidth() const { return presentation::ScreenW(); }

float SafeArea::GetRightPadding() const {
  return std::max(0.0f, CanvasWidth() - (lastSafeArea.x + lastSafeArea.width));
}

void SafeArea::Apply() {
  Remember();  // when first laid out, after the scene has given the elements
  if (sb::Screen::orientation() != lastOrientation) {
    lastOrientation = sb::Screen::orientation();
    lastResolution = {presentation::ScreenW(), presentation::ScreenH()};
  }
  ApplySafeArea(sb::Screen::safeArea());
}

void SafeArea::ApplySafeArea(sb::Rect r) {
  lastSafeArea = r;
  const float Wc = presentation::ScreenW(), Hc = presentation::ScreenH();
  if (auto* rt = SafeAreaRect ? SafeAreaRect->GetComponent<sb::RectTransform>() : nullptr) {
    rt->anchorMin = {r.x / Wc, r.y / Hc};
    rt->anchorMax = {(r.x + r.width) / Wc, (r.y + r.height) / Hc};
  }
  // Moved in by the room at the right edge, from where they stood on a screen without a notch.
  const float inset = GetRightPadding();
  for (size_t i = 0; i < RightAdjustRects.size() && i < RightAdjustOriginals.size(); ++i) {
    auto* rt = RightAdjustRects[i] ? RightAdjustRects[i]->GetComponent<sb::RectTransform>() : nullptr;
    if (rt) rt->SetAnchoredPosition({RightAdjustOriginals[i].x - inset, RightAdjustOriginals[i].y});
  }
}
