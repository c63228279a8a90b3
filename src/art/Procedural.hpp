// Small building blocks of the game's procedural pictures: hashing, smooth noise that tiles, signed distances
// of simple shapes, and pixel buffers that become textures. Plain C++, deterministic on every machine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/Texture.hpp"

namespace art::proc {

// A number in [0, 1] from integer coordinates and a seed (the same on every machine).
float Hash(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1] that repeats every `period` units, so a picture made of it tiles.
float Noise(float x, float y, int period, uint32_t seed);
// A few octaves of Noise, each twice as fine and half as strong; in [0, 1].
float Fbm(float x, float y, int period, uint32_t seed, int octaves);

// Signed distances, negative inside. Called for every pixel of every picture, so they are inline.
inline float Circle(sb::Vector2 p, sb::Vector2 centre, float radius) { return glm::length(p - centre) - radius; }
// The distance to the segment (never negative).
inline float Segment(sb::Vector2 p, sb::Vector2 a, sb::Vector2 b) {
  const sb::Vector2 ab = b - a, ap = p - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const sb::Vector2 d = ap - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}
inline float RoundedBox(sb::Vector2 p, sb::Vector2 centre, sb::Vector2 halfSize, float radius) {
  const sb::Vector2 q = glm::abs(p - centre) - halfSize + sb::Vector2(radius);
  return glm::length(glm::max(q, sb::Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Polygon(sb::Vector2 p, const std::vector<sb::Vector2>& points);
// Coverage of a pixel by a shape of distance `d` (in pixels): a one-pixel soft edge, as a font has.
inline float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

inline float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// An RGBA picture being painted, rows bottom to top as the textures keep them.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;  // w * h * 4, straight (not premultiplied) alpha
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0.0f) {}
  float* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  // Calls f(u, v) for every pixel centre (u, v in 0..1) and stores the colour it returns.
  void Fill(const std::function<sb::Color(float u, float v)>& f);
  // Lays a colour over the pixels where `coverage` is above 0 ("over" compositing).
  void Blend(int x, int y, sb::Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float* p = at(x, y);
    const float outA = a + p[3] * (1 - a);
    const float keep = p[3] * (1 - a);
    p[0] = (c.r * a + p[0] * keep) / outA;
    p[1] = (c.g * a + p[1] * keep) / outA;
    p[2] = (c.b * a + p[2] * keep) / outA;
    p[3] = outA;
  }
};

// Calls rows(y0, y1) for bands of the rows 0 .. h of a w-pixel-wide picture, on a few threads when the
// picture is large enough to gain, so a big panel card is painted within its first frame without a hitch. Each
// pixel's colour must depend on that pixel alone: the picture is then the same however the rows are split.
void InBands(int w, int h, const std::function<void(int y0, int y1)>& rows);

// The texture of a painted picture. `clamp`: the picture's edges do not wrap (icons, faces).
std::shared_ptr<sb::Texture> ToTexture(const Canvas& c, const std::string& name, bool clamp, bool mipmaps = true);
// The same for a picture of `w` x `h` pixels that `paint` paints only when it is first drawn (or its pixels
// read), and again should it be needed after its pixels were let go. A picture a child never opens costs no
// time and no memory. `paint` runs later: it must hold copies of what it needs, not references.
std::shared_ptr<sb::Texture> PaintedTexture(int w, int h, const std::string& name, bool clamp,
                                            std::function<Canvas()> paint, bool mipmaps = true);
// A sprite of the whole of such a picture, its edges clamped.
std::shared_ptr<sb::Sprite> PaintedSprite(int w, int h, const std::string& name, std::function<Canvas()> paint,
                                          sb::Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
// The 8-bit pixels of a canvas.
std::vector<uint8_t> ToBytes(const Canvas& c);

// The picture made for `key` while something still holds it, otherwise a new one from `make` (remembered
// weakly). So pictures asked for by many images are made once, and go with the last image that shows them
// (with their scene or panel) instead of staying for the whole run.
template <class Key, class T, class Make>
std::shared_ptr<T> Shared(std::map<Key, std::weak_ptr<T>>& made, const Key& key, Make&& make) {
  std::weak_ptr<T>& slot = made[key];
  if (auto kept = slot.lock()) return kept;
  std::shared_ptr<T> fresh = make();
  slot = fresh;
  return fresh;
}
// The same for a single picture.
template <class T, class Make>
std::shared_ptr<T> Shared(std::weak_ptr<T>& made, Make&& make) {
  if (auto kept = made.lock()) return kept;
  std::shared_ptr<T> fresh = make();
  made = fresh;
  return fresh;
}

// A tangent-space normal map from a height field h(u, v) in 0..1 (u right, v up). The surface tilts by
// `strength` times the height's slope over the whole picture (a rise of 1 across an eighth of the picture with
// strength 0.1 tilts it by 0.8). Green grows with the slope towards +v, as the lit shader reads it.
std::shared_ptr<sb::Texture> NormalMapFromHeight(int size, const std::function<float(float u, float v)>& height,
                                                 float strength, const std::string& name);
// The same from heights already sampled at the pixel centres (`size` * `size`, rows bottom to top).
std::shared_ptr<sb::Texture> NormalMapFromHeights(int size, const std::vector<float>& heights, float strength,
                                                  const std::string& name);
// Only the RGBA bytes of such a normal map (safe to make on any thread; textures are made on the game's).
std::vector<uint8_t> NormalPixelsFromHeights(int size, const std::vector<float>& heights, float strength);
std::shared_ptr<sb::Texture> NormalMapFromPixels(int size, std::vector<uint8_t> rgba, const std::string& name);

}  // namespace art::proc
