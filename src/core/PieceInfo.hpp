// On every grid cell and every block: where it stands, which piece it is, and what the judging and the hints
// found out about it.
#pragma once

#include "platform/Platform.hpp"

class PieceInfo : public sb::Behaviour<PieceInfo> {
 public:
  int x = 0;  // column along x, from 0
  int z = 0;  // column along z, from 0
  int y = 0;  // layer, from 1
  int pieceID = 0;
  bool highlighted = false;  // the hint system marks this block
  bool correctPOS = false;   // the block stands where the target has a piece
  bool correctROT = false;
  bool essential = true;  // false for a block that must not stay
  int rotationY = 0;
  int rotationX = 0;
  int rotationZ = 0;

  void WriteData(int k, int i, int j, int Y, int X, int Z);
  bool WantsUpdate() const override { return false; }
};
