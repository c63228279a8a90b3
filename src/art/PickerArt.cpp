/*
 * Paints two icons pixel by pixel from signed distances in a unit square whose y runs upward, with
 * the shapes blended back to front. The public functions clamp the size, look it up in a per-size
 * map of weak pointers and, on a miss, make a sprite whose painter runs one of the drawing
 * functions. The painter captures the size by value, as it may run after the public function has
 * returned.
 */
#include "art/PickerArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "art/Procedural.hpp"

namespace art {

namespace {

using sb::Color;
using sb::Vector2;

void WhitenClear(proc::Canvas& c) {
  // Clear pixels keep a white colour, so a soft edge never darkens when the picture is filtered.
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
}

proc::Canvas DrawAddPlayer(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const Color figure{0.30f, 0.55f, 0.98f, 1};  // a friendly sky blue
  const Color badge{0.33f, 0.80f, 0.40f, 1};   // the game's go-ahead green
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // The figure: a round head and round shoulders.
      const float head = proc::Circle(p, {0.42f, 0.66f}, 0.17f);
      // The box reaches down to y 0; the second term cuts away what lies below 0.08, which gives
      // the shoulders a flat base.
      const float body = std::max(proc::RoundedBox(p, {0.42f, 0.22f}, {0.30f, 0.22f}, 0.2f), -(p.y - 0.08f));
      c.Blend(x, y, figure, proc::Cover(std::min(head, body) * s));
      // The badge with its plus, lower right, with a white ring that sets it off the figure.
      const float ring = proc::Circle(p, {0.74f, 0.30f}, 0.24f);
      c.Blend(x, y, Color::white(), proc::Cover(ring * s));
      // Adding 0.035 shrinks the circle from radius 0.24 to 0.205, so that much of the white disc
      // stays visible as the ring.
      c.Blend(x, y, badge, proc::Cover((ring + 0.035f) * s));
      const float plus = std::min(proc::RoundedBox(p, {0.74f, 0.30f}, {0.12f, 0.035f}, 0.03f),
                                  proc::RoundedBox(p, {0.74f, 0.30f}, {0.035f, 0.12f}, 0.03f));
      c.Blend(x, y, Color::white(), proc::Cover(plus * s));
    }
  WhitenClear(c);
  return c;
}

proc::Canvas DrawCross(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  auto shape = [](Vector2 p) {
    const float half = 0.07f;
    return std::min(proc::Segment(p, {0.28f, 0.28f}, {0.72f, 0.72f}),
                    proc::Segment(p, {0.28f, 0.72f}, {0.72f, 0.28f})) -
           half;
  };
  // At least one whole pixel: at 16 px, 0.025 * 16 is only 0.4, so the drop becomes 1/16 of the
  // picture.
  const float drop = std::max(1.0f, 0.025f * s) / s;
  const float blur = std::max(1.5f, 0.02f * s);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // Sampling above the pixel puts the shadow below the cross; dividing by `blur` widens its
      // edge.
      c.Blend(x, y, {0.05f, 0.08f, 0.2f, 1}, proc::Cover(shape({p.x, p.y + drop}) * s / blur) * 0.28f);
      c.Blend(x, y, Color::white(), proc::Cover(shape(p) * s));
    }
  WhitenClear(c);
  return c;
}

int ClampSize(int px) { return std::clamp(px, 16, 1024); }

}  // namespace

std::shared_ptr<sb::Sprite> AddPlayerSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px,
                      [&] { return proc::PaintedSprite(px, px, "AddPlayer", [px] { return DrawAddPlayer(px); }); });
}

std::shared_ptr<sb::Sprite> CrossIconSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px,
                      [&] { return proc::PaintedSprite(px, px, "CrossIcon", [px] { return DrawCross(px); }); });
}

}  // namespace art
