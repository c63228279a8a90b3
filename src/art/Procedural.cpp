/*
 * Computes repeating noise, polygon distances and normal maps on the CPU and turns painted
 * pictures into textures and sprites. Pictures are painted as floats in a Canvas, and ToBytes
 * makes 8-bit pixels of them, either at once (ToTexture) or inside a callback handed to the
 * texture (PaintedTexture, PaintedSprite). Height fields go through separate steps for sampling,
 * slopes and texture making, so a caller can enter at whichever step it has data for. No function
 * here keeps state between calls.
 */
#include "art/Procedural.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace art::proc {

float Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, so negative coordinates and large products give the
  // same bits everywhere.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds every 24-bit integer exactly, so the largest value divides to exactly 1 and both
  // ends of the range can occur.
  return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

float Noise(float x, float y, int period, uint32_t seed) {
  if (period < 1) period = 1;
  const float flx = std::floor(x), fly = std::floor(y);
  const float fx = x - flx, fy = y - fly;
  // The % operator keeps the sign: with period 4, -1 stays -1 and has to be lifted to 3.
  auto wrap = [period](int i) {
    i %= period;
    return i < 0 ? i + period : i;
  };
  const int x0 = wrap(static_cast<int>(flx)), y0 = wrap(static_cast<int>(fly));
  // The last cell blends back into the first, which makes the noise tile: with period 4, x0 = 3
  // gives x1 = 0.
  const int x1 = x0 + 1 == period ? 0 : x0 + 1, y1 = y0 + 1 == period ? 0 : y0 + 1;
  // These weights have zero slope at 0 and 1, so neighbouring cells meet without a crease.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Mix(Hash(x0, y0, seed), Hash(x1, y0, seed), sx);
  const float b = Mix(Hash(x0, y1, seed), Hash(x1, y1, seed), sx);
  return Mix(a, b, sy);
}

float Fbm(float x, float y, int period, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(x, y, period, seed + static_cast<uint32_t>(o) * 101u) * amp;
    weight += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    // The period must double with the coordinates, or the finer octaves would not repeat over the
    // same stretch: 0..4 with period 4 becomes 0..8 with period 8.
    period *= 2;
  }
  // Dividing by the summed strengths (1.75 for three octaves) keeps the result in 0..1; with no
  // octaves it is the middle value.
  return weight > 0 ? sum / weight : 0.5f;
}

float Polygon(sb::Vector2 p, const std::vector<sb::Vector2>& points) {
  // Too few points enclose nothing, so every pixel counts as far outside and Cover gives 0.
  if (points.size() < 3) return 1e9f;
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    d = std::min(d, Segment(p, points[j], points[i]));
    const sb::Vector2 a = points[i], b = points[j];
    // Each edge crossed to the right of p flips the side, so the winding of the points does not
    // matter. Level edges fail the first test, which also keeps the division from meeting a zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

void Canvas::Fill(const std::function<sb::Color(float u, float v)>& f) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const sb::Color c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      float* p = at(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
}

void InBands(int w, int h, const std::function<void(int y0, int y1)>& rows) {
#ifndef __EMSCRIPTEN__
  constexpr long kPixelsPerBand = 64 * 1024;  // below this, starting a thread costs more than it saves
  const long pixels = static_cast<long>(w) * h;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // One band per 65536 pixels, at most four and no more than the cores: 512 x 512 gives up to 4,
  // 300 x 300 stays at 1.
  const int bands = static_cast<int>(std::clamp<long>(pixels / kPixelsPerBand, 1, std::min(4, cores)));
  if (bands > 1 && h >= bands) {
    // Rounded up so that no row is left over: 10 rows in 4 bands make steps of 3, the last band
    // having one row.
    const int step = (h + bands - 1) / bands;
    std::vector<std::thread> helpers;
    for (int y0 = step; y0 < h; y0 += step) {
      const int y1 = std::min(h, y0 + step);
      try {
        helpers.emplace_back(rows, y0, y1);
      } catch (const std::system_error&) {
        rows(y0, y1);  // no thread to be had: this band on this one
      }
    }
    rows(0, std::min(h, step));
    // Every helper must be joined before the vector goes, since destroying a running std::thread
    // ends the program.
    for (std::thread& t : helpers) t.join();
    return;
  }
#endif
  rows(0, h);
}

std::vector<uint8_t> ToBytes(const Canvas& c) {
  std::vector<uint8_t> bytes(c.px.size());
  for (size_t i = 0; i < c.px.size(); ++i) bytes[i] = Byte(c.px[i]);
  return bytes;
}

std::shared_ptr<sb::Texture> PaintedTexture(int w, int h, const std::string& name, bool clamp,
                                            std::function<Canvas()> paint, bool mipmaps) {
  auto t = sb::Texture::Painted(
      w, h, [paint = std::move(paint)] { return ToBytes(paint()); }, mipmaps);
  t->name = name;
  t->wrapMode = clamp ? sb::TextureWrapMode::Clamp : sb::TextureWrapMode::Repeat;
  t->keepPixels = false;  // the game's art is only ever drawn, and can be painted again
  return t;
}

std::shared_ptr<sb::Sprite> PaintedSprite(int w, int h, const std::string& name, std::function<Canvas()> paint,
                                          sb::Vector2 pivot, float pixelsPerUnit) {
  return sb::Sprite::Create(PaintedTexture(w, h, name, true, std::move(paint)), sb::Rect{}, pivot, pixelsPerUnit);
}

std::shared_ptr<sb::Texture> ToTexture(const Canvas& c, const std::string& name, bool clamp, bool mipmaps) {
  auto t = sb::Texture::FromPixels(c.w, c.h, ToBytes(c), mipmaps);
  t->name = name;
  t->wrapMode = clamp ? sb::TextureWrapMode::Clamp : sb::TextureWrapMode::Repeat;
  t->keepPixels = false;  // the game's art is only ever drawn
  return t;
}

std::shared_ptr<sb::Texture> NormalMapFromHeight(int size, const std::function<float(float u, float v)>& height,
                                                 float strength, const std::string& name) {
  std::vector<float> h(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      h[static_cast<size_t>(y) * size + x] = height((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
  return NormalMapFromHeights(size, h, strength, name);
}

std::shared_ptr<sb::Texture> NormalMapFromHeights(int size, const std::vector<float>& h, float strength,
                                                  const std::string& name) {
  return NormalMapFromPixels(size, NormalPixelsFromHeights(size, h, strength), name);
}

std::vector<uint8_t> NormalPixelsFromHeights(int size, const std::vector<float>& h, float strength) {
  auto H = [&](int x, int y) {
    // Border heights are repeated outwards, so edge pixels also have neighbours to read.
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    return h[static_cast<size_t>(y) * size + x];
  };
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  // Slope per whole picture by central differences, times the strength.
  const float k = strength * static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The neighbours lie 2 / size of the picture apart, hence the size * 0.5 in k. With size 128
      // and strength 0.1, k is 6.4, and a height difference of 0.125 gives a tilt of 0.8.
      const float du = (H(x + 1, y) - H(x - 1, y)) * k;
      const float dv = (H(x, y + 1) - H(x, y - 1)) * k;
      sb::Vector3 n = glm::normalize(sb::Vector3(-du, -dv, 1.0f));
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      // Moves each component from -1..1 to 0..1; a flat surface becomes 128, 128, 255.
      p[0] = Byte(n.x * 0.5f + 0.5f);
      p[1] = Byte(n.y * 0.5f + 0.5f);
      p[2] = Byte(n.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  return px;
}

std::shared_ptr<sb::Texture> NormalMapFromPixels(int size, std::vector<uint8_t> rgba, const std::string& name) {
  auto t = sb::Texture::FromPixels(size, size, std::move(rgba), true);
  t->name = name;
  t->wrapMode = sb::TextureWrapMode::Clamp;
  return t;
}

}  // namespace art::proc
