// Procedural pictures made at start-up: surfaces for the blocks and icons for the interface. Deterministic:
// the same arguments make the same pixels.
#pragma once

#include "platform/render/Texture.hpp"

#include <cstdint>
#include <memory>

namespace art {

// A normal map that rounds each block face off towards its edges (`border`: fraction of the face).
std::shared_ptr<sb::Texture> BevelNormalMap(int size = 128, float border = 0.14f);
// A soft mottled grey around 50% for "_DetailAlbedoMap" (multiplies the colour by about one).
std::shared_ptr<sb::Texture> SoftGrain(int size = 128, uint32_t seed = 7, float strength = 0.08f);
// White icons on a clear ground, with smooth edges, to be tinted by the interface.
std::shared_ptr<sb::Texture> PlayIcon(int size = 128);
std::shared_ptr<sb::Texture> StarIcon(int size = 128);

}  // namespace art
