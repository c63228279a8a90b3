// The pictures of the block styles the shop sells: textures (patterns laid on every face), and surfaces (a
// normal map with its matching detail texture). All are light and soft so that the chosen colour shows through
// and a block never looks harsh. Made once, on first use, the same on every run; the lists are shared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.hpp"

namespace art {

// The edge of every style picture in pixels: a block face is rarely more than this many pixels on screen.
inline constexpr int kStylePictureSize = 128;

// Texture styles, in shop order; entry 0 is the plain face every new player starts with.
const std::vector<std::shared_ptr<sb::Texture>>& BlockTextures();
// Surface styles, in shop order: the normal maps and their detail textures (same index, same length).
// Entry 0 is the smooth surface (flat normal, neutral detail).
const std::vector<std::shared_ptr<sb::Texture>>& SurfaceNormalMaps();
const std::vector<std::shared_ptr<sb::Texture>>& SurfaceDetailTextures();

// A texture style and a surface style in one picture: the pattern, darkened in the surface's hollows and lit
// along its slopes as by a light from the upper left. Drawing without normal and detail maps (a software
// rasteriser does) still shows the surface this way. Surface 0 (smooth) gives the pattern as it is. Made on
// demand; the last few are kept.
std::shared_ptr<sb::Texture> BlockFace(int texture, int surface);

// The names of the styles (for tools and contact sheets), same order as the lists above.
const std::vector<std::string>& BlockTextureNames();
const std::vector<std::string>& SurfaceNames();

}  // namespace art
