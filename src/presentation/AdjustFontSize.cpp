/*
 * Looks the text up once, then sets its font size.
 */
#include "presentation/AdjustFontSize.hpp"

void AdjustFontSize::Apply() {
  if (!txt) txt = GetComponent<sb::Text>();
  if (txt) txt->fontSize = FontSizeFor(presentation::LayoutHeight(), fontDivider);
}
