// Screen-space drawing for the interface: quads, radial fills and text, in screen pixels with the origin at
// the bottom left. The renderer hands one of these to the interface toolkit once per frame, after the 3D scene.
// Calls are batched and drawn in call order (painter's order), clipped to the innermost clip rectangle.
#pragma once

#include "platform/Math.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace sb {

class Texture;  // render/Texture.hpp

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
  int fontSizePx = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color = Color::white();
  bool wrap = true;        // break lines at spaces to fit the rectangle's width
  bool bold = false;
  float lineSpacing = 1.0f;
};

enum class FillOrigin { Bottom, Right, Top, Left };

class Draw2D {
 public:
  virtual ~Draw2D() = default;
  int width() const { return width_; }
  int height() const { return height_; }

  // A rectangle turned by `degrees` (counter-clockwise) about `pivot` (0..1 within the rectangle).
  // With a texture, `uv` picks the part of it; colour multiplies the texture.
  virtual void Quad(const Rect& r, Color color, const Texture* texture = nullptr, Rect uv = {0, 0, 1, 1},
                    float degrees = 0, Vector2 pivot = {0.5f, 0.5f}) = 0;
  // A rounded rectangle (radius in pixels), for panels and buttons drawn without a picture.
  virtual void RoundedQuad(const Rect& r, float radius, Color color) = 0;
  // The part `fill` (0..1) of a 360-degree sweep starting at `origin`, clockwise or not (radial fill of an image).
  virtual void RadialQuad(const Rect& r, Color color, const Texture* texture, float fill, FillOrigin origin,
                          bool clockwise, float degrees = 0, Vector2 pivot = {0.5f, 0.5f}) = 0;
  // UTF-8 text laid out inside the rectangle.
  virtual void Text(std::string_view utf8, const Rect& r, const TextStyle& style, float degrees = 0) = 0;
  // Size in pixels the text takes when laid out in `maxWidth` (no limit when <= 0).
  virtual Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0) = 0;
  virtual void PushClip(const Rect& r) = 0;
  virtual void PopClip() = 0;

 protected:
  int width_ = 0, height_ = 0;
};

}  // namespace sb
