// The pictures of the first levels' lessons: a friendly cartoon hand that points down with its forefinger (it
// points at the block to place next and shows the swipe that turns the model), and a computer mouse whose
// right or left button can glow. Drawn as smooth shapes at the pixel size asked for; made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace art {

// The pointing hand, `px` square (clamped to 16..1024). Its pivot is the fingertip, so a hand placed at a
// point touches it.
std::shared_ptr<sb::Sprite> PointingHandSprite(int px);

// The mouse, upright, `px` square (clamped to 16..1024), its two buttons at the top.
std::shared_ptr<sb::Sprite> MouseSprite(int px);
// The glow over one of the mouse's buttons, drawn white-yellow so the overlay's colour can fade it; the same
// square as the mouse, to lie exactly over it.
std::shared_ptr<sb::Sprite> MouseButtonGlowSprite(int px, bool rightButton);

}  // namespace art
