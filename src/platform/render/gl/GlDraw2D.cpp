/*
 * Turns 2D drawing calls into triangles and draws them together at the end of a frame through one
 * shader program. Each shape becomes vertices handed to Add, which applies the innermost clip and
 * opens a new batch when the texture or clip differs from the last. Calls belong between Begin,
 * which empties the lists, and End, which uploads the vertices and draws the batches in order. The
 * renderer uploads textures as shapes ask for them, so the GL context must be current while shapes
 * are added.
 */
#include "platform/render/gl/GlDraw2D.hpp"

#include "platform/render/Draw2DGeometry.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/render/gl/Shaders.hpp"

#include <algorithm>
#include <cmath>

namespace sb::gl {

namespace {
// The mode travels in every vertex, so an untextured quad and a rounded one can share a batch.
constexpr float kModeTexture = 0, kModeText = 1, kModeRounded = 2;
}

GlDraw2D::GlDraw2D(GlRenderer& renderer) : renderer_(renderer) {
  program_ = std::make_unique<Program>("ui", shaders::kUiVertex, shaders::kUiFragment);
  program_->Use();
  glUniform1i(program_->U("uTex"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  auto attr = [&](GLuint loc, int size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  // The offsets follow Vertex's 14 floats: colour starts at byte 16, the corner data at 32, and
  // radius with mode at 48.
  attr(0, 2, offsetof(Vertex, x));
  attr(1, 2, offsetof(Vertex, u));
  attr(2, 4, offsetof(Vertex, r));
  attr(3, 4, offsetof(Vertex, lx));
  attr(4, 2, offsetof(Vertex, radius));
  glBindVertexArray(0);
}

GlDraw2D::~GlDraw2D() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlDraw2D::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  batches_.clear();
  clips_.clear();
}

void GlDraw2D::End() {
  Flush();
  // Drops clips that a painter pushed but did not pop.
  clips_.clear();
}

void GlDraw2D::Add(GLuint texture, const Vertex* v, size_t n) {
  bool clipped = !clips_.empty();
  Rect clip = clipped ? clips_.back() : Rect{};
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;  // clipped away entirely
  // Only the last batch is compared, since joining an earlier one would change the drawing order:
  // textures A, A, B, A give three batches.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().clipped != clipped ||
      (clipped && (batches_.back().clip.x != clip.x || batches_.back().clip.y != clip.y ||
                   batches_.back().clip.width != clip.width || batches_.back().clip.height != clip.height)))
    batches_.push_back({texture, vertices_.size(), 0, clip, clipped});
  vertices_.insert(vertices_.end(), v, v + n);
  batches_.back().count += n;
}

void GlDraw2D::Flush() {
  // Set ahead of the early return so that an empty frame reports 0 batches.
  lastBatches_ = static_cast<int>(batches_.size());
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  glUniform2f(program_->U("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vboBytes_) {
    // Grows at least twofold: with 1000 bytes held and 1200 needed, 2000 are allocated, which
    // leaves room for the next frames to grow.
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);  // orphan
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Edges round outwards so that partly covered pixels stay: a clip from 10.4 to 20.2 starts
      // at 10 and ends at 21, a width of 11.
      int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
      int x1 = static_cast<int>(std::ceil(b.clip.xMax())), y1 = static_cast<int>(std::ceil(b.clip.yMax()));
      glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  vertices_.clear();
  batches_.clear();
}

void GlDraw2D::Prime(int width, int height, const std::vector<GLuint>& textures) {
  // Begin discards whatever was gathered, so Prime must not be called between another Begin and
  // its End.
  Begin(width, height);
  for (GLuint t : textures) {
    const Vertex v[3] = {{-8, -8, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, kModeTexture},
                         {-4, -8, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, kModeTexture},
                         {-8, -4, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, kModeTexture}};
    Add(t, v, 3);
  }
  End();
}

void GlDraw2D::Quad(const Rect& r, Color c, const Texture* texture, Rect uv, float degrees, Vector2 pivot) {
  // Only an exact zero size is rejected; a negative one gives a mirrored quad, which still draws
  // because Flush turns culling off.
  if (r.width == 0 || r.height == 0 || c.a <= 0) return;
  GLuint tex = renderer_.TextureFor(texture);
  Vector2 piv{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  Vector2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}};
  Vertex v[6];
  const int order[6] = {0, 1, 2, 1, 3, 2};
  for (int i = 0; i < 6; ++i) {
    Vector2 q = draw2d::Rotate(p[order[i]], piv, degrees);
    v[i] = {q.x, q.y, t[order[i]].x, t[order[i]].y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, kModeTexture};
  }
  Add(tex, v, 6);
}

void GlDraw2D::RoundedQuad(const Rect& r, float radius, Color c) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Capped at half the shorter side: a 100 x 40 quad with radius 50 gets 20.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  Vertex v[6];
  const int order[6] = {0, 1, 2, 1, 3, 2};
  for (int i = 0; i < 6; ++i) {
    Vector2 q = p[order[i]];
    v[i] = {q.x, q.y, 0, 0, c.r, c.g, c.b, c.a, q.x - (r.x + hw), q.y - (r.y + hh), hw, hh, radius, kModeRounded};
  }
  Add(renderer_.white(), v, 6);
}

void GlDraw2D::RadialQuad(const Rect& r, Color c, const Texture* texture, float fill, FillOrigin origin,
                          bool clockwise, float degrees, Vector2 pivot) {
  if (r.width == 0 || r.height == 0 || c.a <= 0) return;
  if (fill >= 1.0f) {
    Quad(r, c, texture, {0, 0, 1, 1}, degrees, pivot);
    return;
  }
  std::vector<Vector2> fan = draw2d::RadialFan(r, fill, origin, clockwise);
  if (fan.size() < 3) return;
  GLuint tex = renderer_.TextureFor(texture);
  Vector2 piv{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  std::vector<Vertex> v;
  // A fan of n points makes n - 2 triangles around its first point: 5 points give 3 triangles, so
  // 9 vertices.
  v.reserve((fan.size() - 2) * 3);
  auto vert = [&](Vector2 p) {
    // Only the position is rotated; the texture coordinates come from the unrotated point, so the
    // picture turns with the shape.
    Vector2 q = draw2d::Rotate(p, piv, degrees);
    return Vertex{q.x, q.y, (p.x - r.x) / r.width, (p.y - r.y) / r.height, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0,
                  kModeTexture};
  };
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    v.push_back(vert(fan[0]));
    v.push_back(vert(fan[i]));
    v.push_back(vert(fan[i + 1]));
  }
  Add(tex, v.data(), v.size());
}

void GlDraw2D::Text(std::string_view utf8, const Rect& r, const TextStyle& style, float degrees) {
  text::Font* font = text::Font::Default();
  if (!font || utf8.empty() || style.color.a <= 0) return;
  text::Layout lay = font->LayOut(utf8, r, style);
  Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  const Color c = style.color;
  for (const auto& q : lay.quads) {
    GLuint tex = renderer_.AtlasPage(*font, q.page);
    const Rect& g = q.rect;
    Vector2 p[4] = {{g.x, g.y}, {g.xMax(), g.y}, {g.x, g.yMax()}, {g.xMax(), g.yMax()}};
    Vector2 t[4] = {{q.uv.x, q.uv.y}, {q.uv.xMax(), q.uv.y}, {q.uv.x, q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()}};
    Vertex v[6];
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
      // Each glyph turns around the centre of the whole text box, not its own, so the line stays
      // straight.
      Vector2 pt = draw2d::Rotate(p[order[i]], centre, degrees);
      v[i] = {pt.x, pt.y, t[order[i]].x, t[order[i]].y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, kModeText};
    }
    Add(tex, v, 6);
  }
}

Vector2 GlDraw2D::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  text::Font* font = text::Font::Default();
  return font ? font->Measure(utf8, style, maxWidth) : Vector2(0, 0);
}

void GlDraw2D::PushClip(const Rect& r) {
  if (clips_.empty()) {
    clips_.push_back(r);
    return;
  }
  const Rect& o = clips_.back();
  // The new clip is cut to the one on top, so nesting can only narrow it: 0..100 with 50..150
  // leaves 50..100, and ranges that do not meet leave size 0, which Add drops. The edges are
  // copied out before push_back, which may move the list that `o` refers into.
  float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
  float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
  clips_.push_back({x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)});
}

void GlDraw2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace sb::gl
