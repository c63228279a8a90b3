// The scene values the block effects work with, made for the building scene: the two beams of light, the
// point light of the flashes, the marker around a hinted block, and the marker inside every grid cell.
#pragma once

#include "platform/Platform.hpp"

class Effects;

namespace effectslook {

// Makes the templates as hidden children of `holder` and gives them to `fx`; adds the hidden "Inner" marker
// to the grid cell template, so that every cell made from it has one.
void GiveTemplates(Effects* fx, sb::GameObject* holder, sb::GameObject* cellTemplate);

}  // namespace effectslook
