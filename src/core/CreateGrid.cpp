#include "core/CreateGrid.hpp"

void CreateGrid::CreatePieceParents() {}

void CreateGrid::MakeGrid(bool newGrid) {
  (void)newGrid;
}

void CreateGrid::setLocation(float x, float z, float y, bool instructMode) {
  xLocation = x;
  zLocation = z;
  yLocation = y;
  instruction = instructMode;
}
