// The two matrices of a level: what the player has placed correctly (Layer[0]) and the level as read
// (Layer[1]). Each is indexed [layer number - 1][x][z]; a cell holds the piece id, the rotations about y, x
// and z, and a spare element.
#pragma once

#include <array>

#include "core/LevelFile.hpp"
#include "platform/Platform.hpp"

class SetGridMembers : public sb::Behaviour<SetGridMembers> {
 public:
  std::array<LevelFile::Matrix, 2> Layer;
  int x = 0;  // the cell written last
  int y = 0;
  int z = 0;

  // Allocates the target matrix: y layers of x by z zeroed cells.
  void setForReading(int y, int x, int z);
  // Allocates the placed matrix afresh (all zero): Data.layerCount layers in the editor, Data.modelY otherwise.
  void SetLayerMembers();
  // Writes every block tagged "ModelPiece" (only those of the current layer unless `everyitem`) into the
  // placed matrix.
  void WriteModelMembers(bool everyitem);

  bool WantsUpdate() const override { return false; }
};
