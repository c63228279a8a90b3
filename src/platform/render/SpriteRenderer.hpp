// A picture standing in the 3D scene on a quad (in the object's xy plane, facing -z), sized by the sprite's
// pixels per unit. Drawn with the transparent renderers, ordered by sorting layer, then sorting order, then
// distance.
#pragma once

#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"

namespace sb {

class SpriteRenderer : public RendererOf<SpriteRenderer> {
 public:
  SpriteRenderer();
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  Bounds bounds() const override;
};

// Sorting layers by name, drawn in the order they were added ("Default" is always first, at 0).
namespace SortingLayer {
int GetLayerValueFromName(std::string_view name);  // 0 for an unknown name
void Add(std::string_view name);                   // appended after the existing ones
}  // namespace SortingLayer

}  // namespace sb
