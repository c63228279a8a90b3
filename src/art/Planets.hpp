// The pictures of the world path: a planet for every world (each with its own colours and one thing a child can
// name: rings, stripes, craters, clouds, sprinkles...), the level markers in their won and ahead looks, the
// dotted trail between them, the ship with Kip at its window, and the collectible of every world (the star of
// the first world, then a heart, a gem, a moon...). Drawn as smooth shapes by our own code at the pixel size
// asked for, deterministic, made once per size and kept for the next level.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.hpp"

namespace art {

// How many worlds have a planet of their own; after the last the path starts over.
inline constexpr int kPlanetCount = 11;

// The planets in the order the scene hands them to the path (the path puts two pairs in place when it starts),
// `px` square each.
std::vector<std::shared_ptr<sb::Texture>> PlanetTextures(int px);
// One planet by the world it stands for once the path has put them in place (0 .. kPlanetCount - 1).
std::shared_ptr<sb::Texture> PlanetTexture(int world, int px);

// A level marker: `won` a glowing golden gem, otherwise a soft blue-grey pebble waiting to be reached.
std::shared_ptr<sb::Sprite> PathMarkerSprite(int px, bool won);
// The dotted trail between two markers: three small soft dots in a column.
std::shared_ptr<sb::Sprite> PathLineSprite(int px);
// The ship: a round little rocket, nose up, with Kip waving at its window and a warm flame below.
std::shared_ptr<sb::Sprite> ShipSprite(int px);

// The collectible of a world and its outline (a light rim, clear inside), `px` square. World 0 has the golden
// star; the others have shapes and colours of their own; past the last planet the pictures start over.
std::shared_ptr<sb::Sprite> WorldCollectibleSprite(int world, int px);
std::shared_ptr<sb::Sprite> WorldCollectibleOutlineSprite(int world, int px);

// Paints afresh everything a level's start needs from here (the planets at `planetPx`, the markers, the trail and
// the ship for a screen `screenH` pixels high, and `world`'s collectible and outline at `collectiblePx`), without
// the pictures kept from before: what the first level of a run pays. For measuring.
void PaintPathPictures(int planetPx, int screenH, int collectiblePx, int world);

}  // namespace art
