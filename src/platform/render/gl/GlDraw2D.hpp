// The interface painter's Draw2D on GL: quads, rounded shapes, radial fills and text gathered into one vertex
// array per frame and drawn in call order, a draw call per change of picture or clip.
#pragma once

#include "platform/render/Draw2D.hpp"

#include "platform/render/gl/Gl.hpp"

#include <memory>
#include <vector>

namespace sb::gl {

class GlRenderer;
class Program;

class GlDraw2D : public Draw2D {
 public:
  explicit GlDraw2D(GlRenderer& renderer);
  ~GlDraw2D() override;

  void Begin(int width, int height);
  void End();
  int lastBatchCount() const { return lastBatches_; }
  // Draws one triangle outside the screen with each of `textures`, with the interface's own state: the
  // rasteriser readies its program for each kind of picture (see GlRenderer::WarmUp). Nothing shows.
  void Prime(int width, int height, const std::vector<GLuint>& textures);

  void Quad(const Rect& r, Color color, const Texture* texture = nullptr, Rect uv = {0, 0, 1, 1}, float degrees = 0,
            Vector2 pivot = {0.5f, 0.5f}) override;
  void RoundedQuad(const Rect& r, float radius, Color color) override;
  void RadialQuad(const Rect& r, Color color, const Texture* texture, float fill, FillOrigin origin, bool clockwise,
                  float degrees = 0, Vector2 pivot = {0.5f, 0.5f}) override;
  void Text(std::string_view utf8, const Rect& r, const TextStyle& style, float degrees = 0) override;
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0) override;
  void PushClip(const Rect& r) override;
  void PopClip() override;

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hw, hh;
    float radius, mode;
  };
  struct Batch {
    GLuint texture;
    size_t first, count;
    Rect clip;
    bool clipped;
  };
  void Add(GLuint texture, const Vertex* v, size_t n);
  void Flush();

  GlRenderer& renderer_;
  std::unique_ptr<Program> program_;
  GLuint vao_ = 0, vbo_ = 0;
  size_t vboBytes_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Rect> clips_;
  int lastBatches_ = 0;
};

}  // namespace sb::gl
