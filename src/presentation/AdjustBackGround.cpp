/*
 * Pushes the element's lower-left offset by the screen's shape; horizontal wins over vertical.
 */
#include "presentation/AdjustBackGround.hpp"

void AdjustBackGround::Apply() {
  auto* rt = GetComponent<sb::RectTransform>();
  if (!rt) return;
  if (horizontal)
    rt->SetOffsetMin({presentation::ScreenW() - presentation::ScreenH(), 0});
  else if (vertical)
    rt->SetOffsetMin({0, -512});
}
