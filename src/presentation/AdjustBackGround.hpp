// Moves a background picture by the screen's shape: horizontally by the width beyond the height, or down by a
// fixed 512 pixels. Again whenever the screen's shape changes.
#pragma once

#include "presentation/FollowsScreen.hpp"

class AdjustBackGround : public presentation::FollowsScreen<AdjustBackGround> {
 public:
  bool horizontal = false;
  bool vertical = false;

  void Apply();
};
