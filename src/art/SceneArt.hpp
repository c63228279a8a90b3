// The shapes and pictures of the building scene itself: the softly bevelled block, the rounded grid tile, the
// plate the target model stands on, the glowing symmetry bar, the orientation gem and the far planets of the
// space backdrop. Meshes are shared (so every block and tile is drawn in one batch); pictures are made once.
#pragma once

#include <memory>

#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace art {

// The game's block: a unit cube whose edges and corners are rounded off softly.
std::shared_ptr<sb::Mesh> BlockMesh();

// The grid cell is laid out at 0.087 of its own size along x and z (a cell is scaled, not re-made, for the
// half-size target grid too), so its mesh is this wide to end up as wide as a block: kCellMeshSide * 0.087 = 0.9.
inline constexpr float kCellLayoutScale = 0.087f;
inline constexpr float kCellMeshSide = 0.9f / kCellLayoutScale;
inline constexpr float kCellHeight = 0.06f;  // world units: a thin slab, the block sits on its top
// The rounded tile of a grid cell, its top face at y = kCellHeight, its bottom at 0, centred on x and z.
std::shared_ptr<sb::Mesh> CellTileMesh();
// The tile's face: a soft glow in the middle fading to a lighter rim, so each cell reads as a place to tap.
std::shared_ptr<sb::Texture> CellTileTexture();

// The plate under the target model: a rounded slab `width` x `depth`, 0.06 high, top at y = 0.06.
std::shared_ptr<sb::Mesh> PlateMesh(float width, float depth);
// The plate's face: warm, with a faint ring of little stars near its rim.
std::shared_ptr<sb::Texture> PlateTexture();

// The symmetry bar: 1 x 2 x 1, rounded, centred (the scene scales it to a thin bar as long as the grid).
std::shared_ptr<sb::Mesh> SymmetryBarMesh();

// The orientation gem: a small faceted jewel, 1 across, centred.
std::shared_ptr<sb::Mesh> GemMesh();

// Far planets of the backdrop: a banded one and a small cratered moon.
std::shared_ptr<sb::Texture> BandedPlanetTexture();
std::shared_ptr<sb::Texture> MoonTexture();

}  // namespace art
