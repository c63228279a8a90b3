// The primary pointer of the store: the left mouse button, or the first finger on the screen.
#pragma once

#include "platform/Platform.hpp"

namespace shop {

inline bool FingerDown() {
  for (int i = 0; i < sb::Input::touchCount(); ++i) {
    const sb::TouchPhase ph = sb::Input::GetTouch(i).phase;
    if (ph != sb::TouchPhase::Ended && ph != sb::TouchPhase::Canceled) return true;
  }
  return false;
}
inline bool PointerHeld() { return sb::Input::GetMouseButton(0) || FingerDown(); }
inline bool PointerWentDown() {
  if (sb::Input::GetMouseButtonDown(0)) return true;
  return sb::Input::touchCount() > 0 && sb::Input::GetTouch(0).phase == sb::TouchPhase::Began;
}
inline sb::Vector2 PointerPosition() {
  if (sb::Input::touchCount() > 0) return sb::Input::GetTouch(0).position;
  return sb::Input::mousePosition();
}

}  // namespace shop
