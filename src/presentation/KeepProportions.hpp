// Keeps an anchor box's proportions on every screen: its height from its width (AdjustY) or its width from its height.
// Again whenever the screen's shape changes; the box's own lower or left anchor stays where the scene put it.
#pragma once

#include "presentation/FollowsScreen.hpp"

class KeepProportions : public presentation::FollowsScreen<KeepProportions> {
 public:
  bool AdjustX = false;
  bool AdjustY = false;
  float percentageFactor = 1;

  void Awake() override;
  void Apply();

 private:
  sb::Vector2 anchorMin_, anchorMax_;  // as the scene set them
};
