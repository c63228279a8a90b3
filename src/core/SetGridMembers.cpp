/*
 * Allocates the two level matrices and copies the scene's blocks into the placed one; writing
 * never clears a cell, so a removed block's values stay until SetLayerMembers runs again.
 */
#include "core/SetGridMembers.hpp"

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"

void SetGridMembers::setForReading(int layers, int sizeX, int sizeZ) {
  Layer[1] = LevelFile::MakeMatrix(layers, sizeX, sizeZ);
}

void SetGridMembers::SetLayerMembers() {
  Layer[0] = LevelFile::MakeMatrix(Data::editorMode ? Data::layerCount : Data::modelY, Data::gridX, Data::gridZ);
}

void SetGridMembers::WriteModelMembers(bool everyitem) {
  LevelFile::Matrix& placed = Layer[0];
  for (sb::GameObject* obj : sb::GameObject::FindGameObjectsWithTag("ModelPiece")) {
    auto* info = obj->GetComponent<PieceInfo>();
    if (!info) continue;
    if (!everyitem && info->y != Data::currentLayer) continue;
    // A block outside the matrix (above its layers) has no cell to write.
    const int layer = info->y - 1;
    // PieceInfo counts layers from 1, so y 1 lands in index 0, while y 0 gives -1 and is skipped.
    if (layer < 0 || layer >= static_cast<int>(placed.size())) continue;
    if (info->x < 0 || info->x >= static_cast<int>(placed[layer].size())) continue;
    if (info->z < 0 || info->z >= static_cast<int>(placed[layer][info->x].size())) continue;
    // If two blocks share a cell, the one found later overwrites the earlier.
    LevelFile::Cell& cell = placed[layer][info->x][info->z];
    cell[0] = info->pieceID;
    cell[1] = info->rotationY;
    cell[2] = info->rotationX;
    cell[3] = info->rotationZ;
    x = info->x;
    y = layer;
    z = info->z;
  }
}
