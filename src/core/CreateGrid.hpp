// Builds the grids of cells on which the player builds, the target model's grid, and the block containers of
// the player's layers.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class CreateGrid : public sb::Behaviour<CreateGrid> {
 public:
  // Offsets added to every cell position; yLocation is overwritten with the current layer by every MakeGrid.
  float xLocation = 0;
  float zLocation = 0;
  float yLocation = 0;
  bool instruction = false;       // true while the target grid is made
  sb::GameObjectRef gridParent;   // template of a layer grid container
  sb::GameObjectRef pieceParent;  // template of a block container
  sb::GameObjectRef parentObj;    // the container that receives new cells

  // One block container "Pieces<n>" under "Model" for every layer of the model.
  void CreatePieceParents();
  // One grid of gridX x gridZ cells: with newGrid a new player grid "Layer<currentLayer>" under "Model",
  // otherwise (with `instruction` set) the target grid "Grid" under "InfoItems".
  void MakeGrid(bool newGrid);
  void setLocation(float x, float z, float y, bool instructMode);

  bool WantsUpdate() const override { return false; }

  // A number as cell names write it: the shortest decimal form ("1", "2.5"), never "1.000000".
  static std::string ShortNumber(float value);
};
