// Sizes a text by the screen: the layout height over the divider (0 when the divider is 0). Again whenever the
// screen's shape changes.
#pragma once

#include "presentation/FollowsScreen.hpp"

class AdjustFontSize : public presentation::FollowsScreen<AdjustFontSize> {
 public:
  int fontDivider = 0;
  sb::Handle<sb::Text> txt;  // the text (the one on this element when not given)

  static int FontSizeFor(float H, int divider) { return divider == 0 ? 0 : static_cast<int>(H) / divider; }
  void Apply();
};
