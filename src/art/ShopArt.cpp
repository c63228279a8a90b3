/*
 * Paints the shop and medal pictures as layers of shapes, each given by its distance from a pixel,
 * where later layers cover earlier ones. Each public function limits its size, then hands Cached a
 * key and a painter that fills a Canvas. The pictures share one cache, so the first number of the
 * key must differ from picture to picture.
 */
#include "art/ShopArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "art/Procedural.hpp"

namespace art {

namespace {

using proc::Canvas;
using proc::Circle;
using proc::Cover;
using proc::RoundedBox;
using sb::Color;
using sb::Vector2;

// Applied before the key is built, so requests for 5 and 16 pixels share one entry.
int Clamp(int px) { return std::clamp(px, 16, 1024); }

// The picture for `key`, painted when first drawn, shared while something shows it.
std::shared_ptr<sb::Sprite> Cached(std::tuple<int, int, int> key, int w, int h, const char* name,
                                   std::function<Canvas()> paint) {
  // Weak pointers, so the map itself keeps no sprite alive.
  static std::map<std::tuple<int, int, int>, std::weak_ptr<sb::Sprite>> cache;
  return proc::Shared(cache, key, [&] { return proc::PaintedSprite(w, h, name, std::move(paint)); });
}

// Paints shape distances (in pixels, negative inside) for each pixel centre.
void Paint(Canvas& c, Color col, const std::function<float(Vector2)>& d) {
  // The distance function runs for every pixel of the canvas, so one layer at 1024 x 1024 costs
  // about a million calls.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) c.Blend(x, y, col, Cover(d({x + 0.5f, y + 0.5f})));
}

// All measures are shares of `s`, and y points up. With s = 100 and the centre at (50, 50), the
// body spans x 20 to 80 and y 16 to 60, and the shackle's ring is centred at y = 62.
void Padlock(Canvas& c, Vector2 centre, float s, Color body, Color shadow) {
  // The shackle: a ring's upper half; the body: a rounded box; the keyhole: a dot and a short bar.
  const Vector2 top = centre + Vector2{0, 0.12f * s};
  auto shackle = [&](Vector2 p, Vector2 at) {
    // Taking the absolute distance to a circle's edge makes a ring: radii 0.14 s to 0.26 s.
    const float ring = std::fabs(Circle(p, at, 0.2f * s)) - 0.06f * s;
    return p.y < at.y ? std::max(ring, std::fabs(p.x - at.x) - 0.26f * s) : ring;
  };
  const Vector2 off{0.02f * s, -0.03f * s};
  Paint(c, shadow, [&](Vector2 p) { return shackle(p, top + off); });
  Paint(c, shadow, [&](Vector2 p) { return RoundedBox(p, centre + Vector2{0, -0.12f * s} + off, {0.3f * s, 0.22f * s}, 0.08f * s); });
  // Painted after both shadows, so they never darken it, and before the body, which hides the
  // ring's lower part.
  Paint(c, body, [&](Vector2 p) { return shackle(p, top); });
  Paint(c, body, [&](Vector2 p) { return RoundedBox(p, centre + Vector2{0, -0.12f * s}, {0.3f * s, 0.22f * s}, 0.08f * s); });
  const Color hole{0.25f, 0.25f, 0.35f, 1};
  Paint(c, hole, [&](Vector2 p) { return Circle(p, centre + Vector2{0, -0.08f * s}, 0.055f * s); });
  // The bar's top (-0.10 s) lies above the dot's bottom (-0.135 s), so the two join into one
  // keyhole.
  Paint(c, hole, [&](Vector2 p) {
    return RoundedBox(p, centre + Vector2{0, -0.17f * s}, {0.025f * s, 0.07f * s}, 0.02f * s);
  });
}

}  // namespace

std::shared_ptr<sb::Sprite> ShopFrameSprite(int w, int h) {
  w = Clamp(w);
  h = Clamp(h);
  // The sizes are captured by value because painting may happen after this function has returned.
  return Cached({0, w, h}, w, h, "ShopFrame", [w, h] {
    Canvas c(w, h);
    const float r = 0.22f * static_cast<float>(std::min(w, h));
    const float t = 0.07f * static_cast<float>(std::min(w, h));
    // One pixel of margin keeps the soft outer edge inside the picture.
    const Vector2 mid{w / 2.0f, h / 2.0f}, half{w / 2.0f - 1, h / 2.0f - 1};
    // A soft face, then a thick bright rim.
    Paint(c, {1, 1, 1, 0.55f}, [&](Vector2 p) { return RoundedBox(p, mid, half, r); });
    Paint(c, {1, 1, 1, 1}, [&](Vector2 p) {
      const float d = RoundedBox(p, mid, half, r);
      // Keeps only distances from -t to 0. With t = 7, d = -3 gives -3 (on the rim) and d = -10
      // gives 3 (off it).
      return std::max(d, -d - t);
    });
    return c;
  });
}

std::shared_ptr<sb::Sprite> PadlockSprite(int px) {
  px = Clamp(px);
  return Cached({1, px, 0}, px, px, "Padlock", [px] {
    Canvas c(px, px);
    const float s = static_cast<float>(px);
    Padlock(c, {0.5f * s, 0.5f * s}, s, {1, 1, 1, 1}, {0.1f, 0.1f, 0.3f, 0.35f});
    return c;
  });
}

std::shared_ptr<sb::Sprite> MedalFaceSprite(int px) {
  px = Clamp(px);
  return Cached({2, px, 0}, px, px, "MedalFace", [px] {
    Canvas c(px, px);
    const float s = static_cast<float>(px);
    const Vector2 mid{0.5f * s, 0.5f * s};
    // The shadow's lowest point is 0.01 s above the picture's bottom, so a larger radius or offset
    // would soon be cut off.
    Paint(c, {0.05f, 0.05f, 0.2f, 0.3f}, [&](Vector2 p) { return Circle(p, mid + Vector2{0.01f * s, -0.02f * s}, 0.47f * s); });
    Paint(c, {0.92f, 0.92f, 0.95f, 1}, [&](Vector2 p) { return Circle(p, mid, 0.47f * s); });
    Paint(c, {1, 1, 1, 1}, [&](Vector2 p) { return Circle(p, mid, 0.40f * s); });
    // A lighter band at the top: the plate catches the light.
    Paint(c, {1, 1, 1, 0.5f}, [&](Vector2 p) {
      // Negating the second distance cuts that lowered disc out of the first, leaving a crescent
      // 0.05 s thick at the top.
      return std::max(Circle(p, mid, 0.46f * s), -(Circle(p, mid + Vector2{0, -0.05f * s}, 0.46f * s)));
    });
    return c;
  });
}

std::shared_ptr<sb::Sprite> LockedMedalSprite(int px) {
  px = Clamp(px);
  return Cached({3, px, 0}, px, px, "LockedMedal", [px] {
    Canvas c(px, px);
    const float s = static_cast<float>(px);
    const Vector2 mid{0.5f * s, 0.5f * s};
    Paint(c, {0.05f, 0.05f, 0.2f, 0.25f}, [&](Vector2 p) { return Circle(p, mid + Vector2{0.01f * s, -0.02f * s}, 0.45f * s); });
    Paint(c, {0.62f, 0.66f, 0.78f, 1}, [&](Vector2 p) { return Circle(p, mid, 0.45f * s); });
    Paint(c, {0.72f, 0.76f, 0.88f, 1}, [&](Vector2 p) { return Circle(p, mid, 0.38f * s); });
    // At 0.55 of the picture the padlock fits well within the inner disc of radius 0.38 s.
    Padlock(c, mid, 0.55f * s, {0.95f, 0.96f, 1, 1}, {0.1f, 0.1f, 0.3f, 0.3f});
    return c;
  });
}

std::shared_ptr<sb::Sprite> MedalIconSprite(int px) {
  px = Clamp(px);
  return Cached({4, px, 0}, px, px, "MedalIcon", [px] {
    Canvas c(px, px);
    const float s = static_cast<float>(px);
    // The badge sits below the middle to leave room for the tails, which reach up to 0.99 s.
    const Vector2 mid{0.5f * s, 0.42f * s};
    // Two ribbon tails above the round badge.
    for (float side : {-1.0f, 1.0f})
      Paint(c, {1, 1, 1, 0.85f}, [&](Vector2 p) {
        return proc::Segment(p, {0.5f * s + side * 0.06f * s, 0.62f * s}, {0.5f * s + side * 0.2f * s, 0.92f * s}) - 0.07f * s;
      });
    // Painted after the tails, so it covers their lower ends.
    Paint(c, {1, 1, 1, 1}, [&](Vector2 p) { return Circle(p, mid, 0.3f * s); });
    Paint(c, {1, 1, 1, 0.0f}, [&](Vector2 p) { return Circle(p, mid, 0.2f * s); });
    Paint(c, {0.8f, 0.8f, 0.85f, 1}, [&](Vector2 p) { return std::fabs(Circle(p, mid, 0.22f * s)) - 0.02f * s; });
    return c;
  });
}

}  // namespace art
