/*
 * Computes pixel pictures from arithmetic alone. The two surfaces are built from wrapping value
 * noise inside painters handed to the texture, while the two icons are worked out at once from the
 * distance to a polygon and become the alpha of a white picture.
 */
#include "art/Textures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// The clamp keeps the cast in range and the added half rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Unsigned arithmetic lets the products wrap harmlessly, negative coordinates included.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 24 bits, which a float holds exactly, for a result from 0 to 1 with both ends possible.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

// Smooth value noise that wraps every `period` cells, so the picture tiles.
float Noise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // The second remainder brings negative cells into range: with period 8, cell 8 becomes 0 and
  // cell -1 becomes 7.
  auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
  // These weights are flat at both ends, so no creases show along cell borders.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Coverage of a shape given its signed distance in pixels (negative inside): one pixel of soft edge.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// `cover` must hold size * size values. Clear pixels are white too, so filtering at the edges
// brings in no dark fringe.
std::shared_ptr<sb::Texture> FromCoverage(int size, const std::vector<float>& cover) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (size_t i = 0; i < cover.size(); ++i) {
    px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
    px[i * 4 + 3] = Byte(cover[i]);
  }
  auto t = sb::Texture::FromPixels(size, size, std::move(px), true);
  t->wrapMode = sb::TextureWrapMode::Clamp;
  return t;
}

// The ends must differ, since the squared length is a divisor. The clamp makes points beyond an
// end measure to that end.
float SegmentDistance(sb::Vector2 p, sb::Vector2 a, sb::Vector2 b) {
  sb::Vector2 ab = b - a;
  float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Signed distance to a polygon (negative inside), by edges and a crossing count.
float PolygonDistance(sb::Vector2 p, const std::vector<sb::Vector2>& poly) {
  // `j` starts at the last point, so the closing edge is included. An empty polygon returns 1e9,
  // far outside.
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    // Level edges fail this test, so the division below never meets a zero height, and a corner
    // shared by two edges is not counted twice as a ray passes through.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

// `border` must be above zero, as the slope divides by it.
std::shared_ptr<sb::Texture> BevelNormalMap(int size, float border) {
  size = std::clamp(size, 4, 2048);
  // Painted when first drawn (a software renderer never draws the blocks' normal maps).
  auto t = sb::Texture::Painted(size, size, [size, border] {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
        // Distance into the face from each edge; the slope rises smoothly within the border.
        auto slope = [&](float t) {
          // With border 0.14 and t = 0.07, lo is 0.5 and hi is 0, so the slope is -0.25 and nx is
          // -0.1375, stored as about 110 before the ripple. In the middle of the face both are 0.
          float lo = std::clamp(1 - t / border, 0.0f, 1.0f), hi = std::clamp(1 - (1 - t) / border, 0.0f, 1.0f);
          return -lo * lo + hi * hi;  // tilt towards the nearer edge
        };
        float nx = slope(u) * 0.55f, ny = slope(v) * 0.55f;
        // A faint ripple so the light plays on the face.
        nx += (Noise(u * 8, v * 8, 8, 11) - 0.5f) * 0.05f;
        // A different seed from the x ripple, so the two tilts do not move together.
        ny += (Noise(u * 8, v * 8, 8, 23) - 0.5f) * 0.05f;
        // Each tilt is at most 0.575, which leaves about 0.34 here; the floor matters only if the
        // strengths are raised.
        float nz = std::sqrt(std::max(0.05f, 1 - nx * nx - ny * ny));
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = Byte(nx * 0.5f + 0.5f);
        p[1] = Byte(ny * 0.5f + 0.5f);
        p[2] = Byte(nz * 0.5f + 0.5f);
        p[3] = 255;
      }
    return px;
  });
  t->name = "BevelNormalMap";
  t->wrapMode = sb::TextureWrapMode::Clamp;
  return t;
}

std::shared_ptr<sb::Texture> SoftGrain(int size, uint32_t seed, float strength) {
  size = std::clamp(size, 4, 2048);
  auto t = sb::Texture::Painted(size, size, [size, seed, strength] {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
        // Each scale must equal its period (4 with 4, 16 with 16) or the picture stops tiling. The
        // weights add up to 1, keeping n within 0 to 1.
        float n = Noise(u * 4, v * 4, 4, seed) * 0.6f + Noise(u * 16, v * 16, 16, seed + 1) * 0.4f;
        // With strength 0.08, g stays between 0.42 and 0.58, or bytes 107 to 148.
        float g = 0.5f + (n - 0.5f) * strength * 2;
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = p[1] = p[2] = Byte(g);
        p[3] = 255;
      }
    return px;
  });
  t->name = "SoftGrain";
  return t;
}

std::shared_ptr<sb::Texture> PlayIcon(int size) {
  size = std::clamp(size, 8, 1024);
  float s = static_cast<float>(size);
  // A friendly, slightly rounded triangle pointing right, its weight a little right of centre.
  std::vector<sb::Vector2> tri = {{0.30f * s, 0.20f * s}, {0.30f * s, 0.80f * s}, {0.80f * s, 0.50f * s}};
  // Subtracted from the distance below, this grows the triangle by 0.05 s on every side and rounds
  // its corners; the tip moves from 0.80 s to 0.85 s.
  const float round = 0.05f * s;
  std::vector<float> cover(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      cover[static_cast<size_t>(y) * size + x] = Cover(PolygonDistance({x + 0.5f, y + 0.5f}, tri) - round);
  auto t = FromCoverage(size, cover);
  t->name = "PlayIcon";
  return t;
}

std::shared_ptr<sb::Texture> StarIcon(int size) {
  size = std::clamp(size, 8, 1024);
  float s = static_cast<float>(size);
  std::vector<sb::Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, even ones on the outer radius and odd ones on the inner, make
    // five points.
    float a = (90.0f + i * 36.0f) * sb::Mathf::Deg2Rad;
    float r = (i % 2 == 0 ? 0.46f : 0.2f) * s;
    star.push_back({0.5f * s + std::cos(a) * r, 0.5f * s + std::sin(a) * r});
  }
  // The tips reach 0.46 s + 0.025 s = 0.485 s from the centre, just inside the picture's half
  // width.
  const float round = 0.025f * s;
  std::vector<float> cover(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      cover[static_cast<size_t>(y) * size + x] = Cover(PolygonDistance({x + 0.5f, y + 0.5f}, star) - round);
  auto t = FromCoverage(size, cover);
  t->name = "StarIcon";
  return t;
}

}  // namespace art
