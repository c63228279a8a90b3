#include "core/Clear_Button.hpp"

void Clear_Button::ClearItems() {}
