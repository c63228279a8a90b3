// The pictures of the block-style shop and the medals: the frame of the item in use, the padlock of an item the
// balance cannot pay yet, the medal's face, and the plain locked medal of a planet not reached. Drawn at the
// pixel size asked for, made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace art {

// A thick rounded frame with a soft inner glow, white (the image's colour tints it); `w` x `h` pixels.
std::shared_ptr<sb::Sprite> ShopFrameSprite(int w, int h);
// A friendly padlock: a round body with a keyhole and a shackle, white with a soft shadow; `px` square.
std::shared_ptr<sb::Sprite> PadlockSprite(int px);
// The medal's face: a round plate with a bright rim, white (tinted by the image), and room for the planet.
std::shared_ptr<sb::Sprite> MedalFaceSprite(int px);
// A planet not reached yet: a plain grey medal with a padlock in the middle.
std::shared_ptr<sb::Sprite> LockedMedalSprite(int px);
// A round badge with a ribbon, the medal button's icon, white.
std::shared_ptr<sb::Sprite> MedalIconSprite(int px);

}  // namespace art
