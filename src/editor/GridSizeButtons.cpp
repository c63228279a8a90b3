#include "editor/GridSizeButtons.hpp"

void GridSizeButtons::PlusButton() {}

void GridSizeButtons::MinusButton() {}
