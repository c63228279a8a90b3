// The block templates of the scene, on the piece holder: element 0 the grid cell, element 2 the block.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class PiecesList : public sb::Behaviour<PiecesList> {
 public:
  std::vector<sb::GameObjectRef> Pieces;
};
