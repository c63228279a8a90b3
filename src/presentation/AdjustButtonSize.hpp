// Sizes its element by the screen: by the width with a width-to-height ratio, by the height with a
// height-to-width ratio, or by both. Again whenever the screen's shape changes.
#pragma once

#include "presentation/FollowsScreen.hpp"

class AdjustButtonSize : public presentation::FollowsScreen<AdjustButtonSize> {
 public:
  float xSize_Screenwidth = 0;
  float ySize_Screenheight = 0;
  float XperY_setIF_xLeads = 0;
  float YperX_setIF_yLeads = 0;

  // The element's size on a W x H screen (H: the layout height), each side truncated to whole pixels.
  sb::Vector2 SizeFor(float W, float H) const;
  void Apply();
};
