// The flags of the game's languages and the pictures of the settings panel. Drawn as smooth shapes by our own
// code at the pixel size asked for, so they are crisp on every screen; made once per size.
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Texture.hpp"

namespace art {

// The flag of a language by its file code ("en": the union flag, "es": red and gold bands, "fi": the blue cross
// on white), `px` wide and two thirds of that high, with rounded corners, a soft light across it and a thin light
// rim. A language without a flag of its own gets a friendly globe on sky blue. `px` is clamped to 32..1024.
std::shared_ptr<sb::Sprite> FlagSprite(std::string_view code, int px);

// The settings panel's pictures, white with a soft shadow like the game's other button icons, `px` square.
enum class SettingsIcon {
  Gear,        // the settings button
  Close,       // a bold cross: close the panel
  ArrowLeft,   // the previous language
  ArrowRight,  // the next language
  Speaker,     // sounds
  Note,        // music
  Bulb,        // hints
  Sparkles,    // visual effects
  Bubble,      // the feedback button
};
std::shared_ptr<sb::Sprite> SettingsIconSprite(SettingsIcon icon, int px);

// A toggle's box (a rounded white square with a soft inner shade) and its check mark (a bold green tick),
// `px` square.
std::shared_ptr<sb::Sprite> ToggleBoxSprite(int px);
std::shared_ptr<sb::Sprite> ToggleCheckSprite(int px);

}  // namespace art
