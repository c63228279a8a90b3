// Builds the grids of cells and the block containers of a level.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class CreateGrid : public sb::Behaviour<CreateGrid> {
 public:
  float xLocation = 0;
  float zLocation = 0;
  float yLocation = 0;
  bool instruction = false;  // true while the target grid is made
  sb::GameObjectRef gridParent;   // template of a layer grid container
  sb::GameObjectRef pieceParent;  // template of a block container
  sb::GameObjectRef parentObj;    // the container that receives new cells

  void CreatePieceParents();
  void MakeGrid(bool newGrid);
  void setLocation(float x, float z, float y, bool instructMode);
};
