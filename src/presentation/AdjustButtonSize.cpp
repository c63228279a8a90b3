/*
 * Turns screen fractions into a pixel size for the element's sizeDelta.
 */
#include "presentation/AdjustButtonSize.hpp"

sb::Vector2 AdjustButtonSize::SizeFor(float W, float H) const {
  float w = 0, h = 0;
  // A ratio of 0 means unset, so neither division meets a zero; the width-led ratio wins when both
  // are given.
  if (XperY_setIF_xLeads != 0) {
    w = xSize_Screenwidth * W;
    h = w / XperY_setIF_xLeads;
  } else if (YperX_setIF_yLeads != 0) {
    h = ySize_Screenheight * H;
    w = h / YperX_setIF_yLeads;
  } else {
    w = xSize_Screenwidth * W;
    h = ySize_Screenheight * H;
  }
  return {static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h))};
}

void AdjustButtonSize::Apply() {
  if (auto* rt = GetComponent<sb::RectTransform>()) rt->sizeDelta = SizeFor(presentation::ScreenW(), presentation::LayoutHeight());
}
