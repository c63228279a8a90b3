// The pictures of the progress graph and the practice panel: white icons for round buttons (the graph, the
// information "i", practice, the export), and the three exercise types for the headings and the practice buttons
// (building: a little stack of blocks; symmetry: two blocks mirrored about a dashed line; deconstruction: a stack
// with its top block lifting away). Painted at the pixel size asked for, made once per size.
#pragma once

#include <memory>

#include "platform/render/Texture.hpp"

namespace graph::art {

enum class Picture { Graph, Info, Practice, Export, Building, Symmetry, Deconstruction, Clock, Trophy };

std::shared_ptr<sb::Sprite> PictureSprite(Picture picture, int px);
// The picture of exercise type 0, 1 or 2.
std::shared_ptr<sb::Sprite> TypeSprite(int type, int px);

}  // namespace graph::art
