// Small interface pieces the player picker's scene and its panels (the graph, practice, the name card) share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.hpp"

// A round button with an icon over its face: the picture fills the button, the icon keeps `iconInset` of the
// button's size clear on every side, and only the face takes presses. The icon's element is `name` + "Icon".
sb::GameObject* IconRoundButton(const std::string& name, sb::GameObject* parent, std::shared_ptr<sb::Sprite> icon,
                                sb::Color colour, float size, float iconInset, std::function<void()> onClick);

// The largest font size up to `px` at which `text` keeps within `width` on one line (never below 12).
int FittedFontSize(const std::string& text, int px, float width, bool bold);
