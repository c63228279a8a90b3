// The base of the screen-layout components: each lays its element out when it starts and again whenever the
// screen's shape changes (a window resized, F11, a phone turned, a new safe area), so no layout is left computed
// for a size the window no longer has. A component derived from it provides Apply().
#pragma once

#include <algorithm>

#include "platform/Platform.hpp"

namespace presentation {

// The height the layouts size things by: the screen's height, or its width on a screen held upright, so a
// phone held upright gets the sizes it has lying on its side and every button still fits across.
inline float LayoutHeight() {
  return static_cast<float>(std::max(1, std::min(sb::Screen::width(), sb::Screen::height())));
}
inline float ScreenW() { return static_cast<float>(std::max(1, sb::Screen::width())); }
inline float ScreenH() { return static_cast<float>(std::max(1, sb::Screen::height())); }

// What a layout depends on: the screen's size and its safe area.
struct ScreenShape {
  int width = 0, height = 0;
  sb::Rect safe;
  static ScreenShape Now() { return {sb::Screen::width(), sb::Screen::height(), sb::Screen::safeArea()}; }
  bool operator==(const ScreenShape& o) const {
    return width == o.width && height == o.height && safe.x == o.safe.x && safe.y == o.safe.y &&
           safe.width == o.safe.width && safe.height == o.safe.height;
  }
};

// Marks an element that lays itself out: a canvas-wide scaler leaves it alone.
struct LaysItselfOut {
  virtual ~LaysItselfOut() = default;
};

template <class T>
class FollowsScreen : public sb::Behaviour<T>, public LaysItselfOut {
 public:
  void Start() override { Relayout(); }
  void Update() override {
    if (!(ScreenShape::Now() == shape_)) Relayout();
  }
  // Lays out now, for the screen as it is.
  void Relayout() {
    shape_ = ScreenShape::Now();
    static_cast<T*>(this)->Apply();
  }

 protected:
  ScreenShape shape_;
};

}  // namespace presentation
