// Keeps the interface inside the screen's safe area (notches, round corners): the fitted panel's anchors follow
// the safe area, and the elements kept by the right edge move in by the right inset. Fitted again whenever the
// screen's shape or its safe area changes, on every platform.
#pragma once

#include <vector>

#include "presentation/FollowsScreen.hpp"

class SafeArea : public presentation::FollowsScreen<SafeArea> {
 public:
  sb::GameObjectRef SafeAreaRect;                    // the interface panel to fit
  sb::GameObjectRef Canvas;                          // its canvas
  std::vector<sb::GameObjectRef> RightAdjustRects;   // elements kept by the right edge
  std::vector<sb::Vector2> RightAdjustOriginals;     // their anchored positions when first seen
  sb::ScreenOrientation lastOrientation = sb::ScreenOrientation::Portrait;
  sb::Vector2 lastResolution{0, 0};
  sb::Rect lastSafeArea;
  bool initialized = false;

  // The safe area last applied (the whole screen when the device has no notch).
  static SafeArea* current();

  void Awake() override;
  void OnDestroy() override;
  void Apply();
  void ApplySafeArea(sb::Rect area);
  float GetLeftPadding() const { return lastSafeArea.x; }
  // The room the safe area leaves at the right edge (0 without a notch there).
  float GetRightPadding() const;

 private:
  float CanvasWidth() const;
  void Remember();
};
