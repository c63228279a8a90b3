// The pictures of the player-selection scene: the add-player picture (a friendly little figure with a green
// plus), and the white cross of a close button. Drawn as smooth shapes at the size asked for; made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace art {

// In its own colours (it stands on the white add-player entry), `px` square (clamped to 16..1024).
std::shared_ptr<sb::Sprite> AddPlayerSprite(int px);
// White with a soft shadow, like the other button icons, `px` square (clamped to 16..1024).
std::shared_ptr<sb::Sprite> CrossIconSprite(int px);

}  // namespace art
