#include "editor/AdjustGridSize.hpp"

void AdjustGridSize::AdjustGrid() {}
