/*
 * Stores grid place and rotation, leaving id and flags unchanged.
 */
#include "core/PieceInfo.hpp"

// Layer comes first: 2, 0, 3 gives y 2, x 0, z 3.
void PieceInfo::WriteData(int k, int i, int j, int Y, int X, int Z) {
  y = k;
  x = i;
  z = j;
  rotationY = Y;
  rotationX = X;
  rotationZ = Z;
}
