// A text label standing in the 3D scene (the graph's axis ticks): Andika glyphs on quads in the object's xy
// plane, facing -z. The height of a line is fontSize * characterSize / 10 world units.
#pragma once

#include "platform/render/Draw2D.hpp"
#include "platform/render/Renderer.hpp"

#include <string>

namespace sb {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public RendererOf<TextMesh> {
 public:
  TextMesh();
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color color = Color::white();
  float lineSpacing = 1;
  Bounds bounds() const override;
};

}  // namespace sb
