// Keeps an element in its corner at a size that follows the screen: scalable, its anchor box's left edge from
// its height; otherwise a square of the element's own width as drawn for a screen 639 pixels high, scaled to
// this one, with its offsets scaled alike. Again whenever the screen's shape changes.
#pragma once

#include "presentation/FollowsScreen.hpp"

class PreservePosition : public presentation::FollowsScreen<PreservePosition> {
 public:
  bool scalable = false;
  float offset = 0;  // pixels, as on a screen 639 pixels high
  int moveX = 0;     // pixels, as on a screen 639 pixels high

  void Awake() override;
  void Apply();

 private:
  float width_ = 0;  // the element's own width, as the scene made it
  float offset_ = 0;
  int moveX_ = 0;
};
