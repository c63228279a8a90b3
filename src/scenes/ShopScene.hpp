// The building scene's block-style store and medals: the store's backdrop, its item template, the big cube that
// wears the styles in use and the proceed button; the medal button, the medal panel and the medal template. The
// world path hands over to them when its journey to the next world has arrived.
#pragma once

#include "platform/Platform.hpp"

namespace scenes {

// `ui` the interface canvas, `canvas3D` the 3D interface canvas, `so` the controller object (with its
// ShopBehaviour and PlayPathUI), `blockMaterial` the block template's shared material.
void BuildShopAndMedals(sb::GameObject* ui, sb::GameObject* canvas3D, sb::GameObject* so,
                        std::shared_ptr<sb::Material> blockMaterial);

}  // namespace scenes
