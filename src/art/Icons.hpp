// The pictures of the building scene's buttons: chunky white icons (check mark, arrows, home) and the round,
// softly lit button face they sit on. A pre-reader acts on pictures, so each icon is one bold, simple shape.
// Drawn as smooth shapes at the pixel size asked for, so they are crisp on every screen; made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace art {

enum class Icon {
  Check,      // the check button: "is my model right?"
  ArrowUp,    // one layer up
  ArrowDown,  // one layer down
  Home,       // back to the player choice
  Star,       // sparkles and rewards
  Skip,       // on to the next level (practice)
};

// A white icon with a soft shadow below it, on a clear ground, `px` square (clamped to 16..1024).
std::shared_ptr<sb::Sprite> IconSprite(Icon icon, int px);

// A round button face in greys, lighter at the top with a darker lip below and a soft shadow under it: the
// interface image's colour tints it into a chunky coloured button. `px` square (clamped to 16..1024).
std::shared_ptr<sb::Sprite> RoundButtonSprite(int px);

// A bright little star with a soft glow around it, white (the sprite's colour tints it): sparkles.
std::shared_ptr<sb::Sprite> GlowStarSprite(int px);

// The pixel size to draw a picture at for an element `onScreenPx` pixels wide: a power of two, at most a fifth
// smaller than the element (the soft art does not show it), so a few sizes serve every screen.
int PictureSizeFor(float onScreenPx);

}  // namespace art
