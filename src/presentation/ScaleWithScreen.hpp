// On a canvas whose elements are sized in fractions of the layout height and anchored to the screen's corners,
// edges and middle: when the layout height changes (a window resized, F11, a phone turned) every element's size,
// anchored position and text size grow or shrink in the same ratio, so the whole interface looks as it would
// had the scene been made at the new size. Elements that lay themselves out (a layout component of their own,
// or listed in `exclude`) are left to themselves, and so are their children.
#pragma once

#include <vector>

#include "presentation/FollowsScreen.hpp"

class ScaleWithScreen : public presentation::FollowsScreen<ScaleWithScreen> {
 public:
  std::vector<sb::GameObjectRef> exclude;

  void Apply();
  float appliedHeight() const { return height_; }

 private:
  void Scale(sb::GameObject* o, float f);
  bool Excluded(sb::GameObject* o) const;
  float height_ = 0;  // the layout height the canvas is laid out for
};
