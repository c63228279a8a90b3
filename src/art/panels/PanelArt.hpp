// The pictures around the building: the star that is the game's currency (balance icon, earned stars, combo
// diamonds) and the empty place of a star not earned, the rings of the combo and mistakes indicators, the card of
// the result panels, the soft glow along the screen edge, the panels' button icons and Kip, the mascot. Drawn as
// smooth shapes by our own code at the pixel size asked for, deterministic, made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace art {

// The edge of a world's collectible picture when no size is asked for (the diamond in the scene).
inline constexpr int kWorldPictureSize = 128;

// The first world's collectible: a plump golden star with a soft shine, `px` square.
std::shared_ptr<sb::Sprite> CollectibleSprite(int px);
// The outline of the star: a light rim, clear inside, laid over a star (earned or not), the same shape and size.
std::shared_ptr<sb::Sprite> CollectibleOutlineSprite(int px);
// The empty place of a star, below it: a dark, softly sunken star.
std::shared_ptr<sb::Sprite> StarSocketSprite(int px);

// A smooth white ring for radial fills (tinted by the image): `inner` is the hole's radius over the outer one.
std::shared_ptr<sb::Sprite> RingSprite(int px, float inner);
// The dim disc a ring lies in: a deep translucent blue with a groove where the ring fills, and a light edge.
std::shared_ptr<sb::Sprite> RingTrackSprite(int px, float inner);

// The card of a result panel, `w` x `h` pixels: a rounded deep-indigo card, lighter at the top, with a bright
// soft border and a few small sparkles near its corners.
std::shared_ptr<sb::Sprite> PanelCardSprite(int w, int h);
// A pill for the balance counter, `w` x `h`: rounded ends, translucent deep blue, a light rim.
std::shared_ptr<sb::Sprite> PillSprite(int w, int h);
// A soft round glow, white, fading to clear at the edge (behind the earned stars).
std::shared_ptr<sb::Sprite> GlowSprite(int px);
// A soft glow along the four screen edges, clear in the middle, white (tinted by the image), `w` x `h`.
std::shared_ptr<sb::Sprite> ScreenEdgeSprite(int w, int h);

// The panels' button icons, white with a soft shadow below, like the scene's other button icons.
enum class PanelIcon {
  Next,    // on to the next level: a bold arrow to the right
  Replay,  // the same level again: a round arrow
};
std::shared_ptr<sb::Sprite> PanelIconSprite(PanelIcon icon, int px);

// Kip, the game's mascot: a small round friendly alien, green, with big eyes, a smile and two antennae with
// glowing tips. `waving` raises one little arm. `px` square.
std::shared_ptr<sb::Sprite> MascotSprite(int px, bool waving);
// Kip peeking in from behind the picture's right edge (from its left edge when `mirrored`), leaning in.
std::shared_ptr<sb::Sprite> MascotPeekSprite(int px, bool mirrored);

}  // namespace art
