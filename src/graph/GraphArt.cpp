#include "graph/GraphArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/Procedural.hpp"

namespace graph::art {

namespace {

using sb::Color;
using sb::Vector2;
namespace proc = ::art::proc;

// The distance to the picture's shape at p (0..1 units, y up); negative inside. `colour` gives the shape's colour
// there (white icons take white).
using Shape = float (*)(Vector2 p);

float Box(Vector2 p, Vector2 c, float half, float round = 0.02f) { return proc::RoundedBox(p, c, {half, half}, round); }

float GraphShape(Vector2 p) {
  // Two axes and a rising line with dots.
  float d = std::min(proc::RoundedBox(p, {0.2f, 0.5f}, {0.035f, 0.32f}, 0.03f),
                     proc::RoundedBox(p, {0.5f, 0.2f}, {0.32f, 0.035f}, 0.03f));
  const Vector2 a{0.32f, 0.34f}, b{0.5f, 0.55f}, c{0.64f, 0.5f}, e{0.8f, 0.78f};
  d = std::min(d, std::min({proc::Segment(p, a, b), proc::Segment(p, b, c), proc::Segment(p, c, e)}) - 0.035f);
  for (Vector2 q : {a, b, c, e}) d = std::min(d, proc::Circle(p, q, 0.065f));
  return d;
}

float InfoShape(Vector2 p) {
  return std::min(proc::Circle(p, {0.5f, 0.76f}, 0.085f), proc::RoundedBox(p, {0.5f, 0.38f}, {0.07f, 0.24f}, 0.05f));
}

float PracticeShape(Vector2 p) {
  // A block with a play triangle beside it.
  const float block = Box(p, {0.3f, 0.5f}, 0.17f, 0.04f);
  const float tri = proc::Polygon(p, {{0.56f, 0.28f}, {0.88f, 0.5f}, {0.56f, 0.72f}}) - 0.02f;
  return std::min(block, tri);
}

float ExportShape(Vector2 p) {
  // A sheet with a downward arrow: the progress goes into a file.
  const float sheet = std::max(proc::RoundedBox(p, {0.5f, 0.5f}, {0.27f, 0.34f}, 0.05f),
                               -proc::RoundedBox(p, {0.5f, 0.5f}, {0.19f, 0.26f}, 0.02f));
  const float stem = proc::RoundedBox(p, {0.5f, 0.56f}, {0.045f, 0.16f}, 0.03f);
  const float head = proc::Polygon(p, {{0.34f, 0.44f}, {0.66f, 0.44f}, {0.5f, 0.26f}});
  return std::min({sheet, stem, head});
}

float ClockShape(Vector2 p) {
  const float ring = std::abs(proc::Circle(p, {0.5f, 0.5f}, 0.34f)) - 0.05f;
  const float hands = std::min(proc::Segment(p, {0.5f, 0.5f}, {0.5f, 0.74f}), proc::Segment(p, {0.5f, 0.5f}, {0.68f, 0.5f})) - 0.04f;
  return std::min(ring, hands);
}

float TrophyShape(Vector2 p) {
  const float cup = std::max(proc::Circle(p, {0.5f, 0.62f}, 0.26f), p.y - 0.8f);
  const float stem = proc::RoundedBox(p, {0.5f, 0.3f}, {0.05f, 0.1f}, 0.02f);
  const float base = proc::RoundedBox(p, {0.5f, 0.17f}, {0.2f, 0.05f}, 0.03f);
  const float handles = std::min(std::abs(proc::Circle(p, {0.25f, 0.64f}, 0.1f)) - 0.035f,
                                 std::abs(proc::Circle(p, {0.75f, 0.64f}, 0.1f)) - 0.035f);
  return std::min({cup, stem, base, handles});
}

struct Coloured {
  float d;
  Color c;
};

const Color kRed{0.95f, 0.36f, 0.32f, 1}, kBlue{0.30f, 0.58f, 1.0f, 1}, kYellow{1.0f, 0.82f, 0.28f, 1};

// The exercise types, in colour: a shape and its colour at p (the nearest block wins).
Coloured TypeShape(int type, Vector2 p) {
  Coloured best{1e9f, Color::white()};
  auto add = [&](float d, Color c) {
    if (d < best.d) best = {d, c};
  };
  switch (type) {
    case 0:  // building: three blocks, two below and one on top
      add(Box(p, {0.33f, 0.28f}, 0.15f, 0.03f), kRed);
      add(Box(p, {0.67f, 0.28f}, 0.15f, 0.03f), kBlue);
      add(Box(p, {0.5f, 0.61f}, 0.15f, 0.03f), kYellow);
      break;
    case 1:  // symmetry: a block and its mirror image about a dashed line
      add(Box(p, {0.25f, 0.4f}, 0.13f, 0.03f), kYellow);
      add(Box(p, {0.25f, 0.66f}, 0.13f, 0.03f), kRed);
      add(Box(p, {0.75f, 0.4f}, 0.13f, 0.03f), kYellow);
      add(Box(p, {0.75f, 0.66f}, 0.13f, 0.03f), kRed);
      for (int i = 0; i < 4; ++i)
        add(proc::RoundedBox(p, {0.5f, 0.18f + 0.2f * static_cast<float>(i)}, {0.025f, 0.06f}, 0.02f), Color::white());
      break;
    default:  // deconstruction: two blocks stand, the top one lifts away with an arrow
      add(Box(p, {0.38f, 0.25f}, 0.14f, 0.03f), kBlue);
      add(Box(p, {0.38f, 0.54f}, 0.14f, 0.03f), kRed);
      add(std::max(Box(p, {0.72f, 0.74f}, 0.14f, 0.03f), -Box(p, {0.72f, 0.74f}, 0.09f, 0.01f)), Color::white());
      add(proc::Polygon(p, {{0.62f, 0.36f}, {0.84f, 0.36f}, {0.73f, 0.5f}}), Color::white());
      add(proc::RoundedBox(p, {0.73f, 0.27f}, {0.035f, 0.1f}, 0.02f), Color::white());
      break;
  }
  return best;
}

proc::Canvas Paint(Picture picture, int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const float drop = std::max(1.0f, 0.03f * s) / s;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      auto at = [&](Vector2 q) -> Coloured {
        switch (picture) {
          case Picture::Graph: return {GraphShape(q), Color::white()};
          case Picture::Info: return {InfoShape(q), Color::white()};
          case Picture::Practice: return {PracticeShape(q), Color::white()};
          case Picture::Export: return {ExportShape(q), Color::white()};
          case Picture::Clock: return {ClockShape(q), Color::white()};
          case Picture::Trophy: return {TrophyShape(q), kYellow};
          case Picture::Building: return TypeShape(0, q);
          case Picture::Symmetry: return TypeShape(1, q);
          case Picture::Deconstruction: return TypeShape(2, q);
        }
        return {1, Color::white()};
      };
      // A soft shadow below and to the right, then the shape.
      const Coloured shadow = at({p.x - drop, p.y + drop});
      c.Blend(x, y, {0.05f, 0.07f, 0.2f, 0.35f}, proc::Cover(shadow.d * s - 0.5f));
      const Coloured shape = at(p);
      c.Blend(x, y, shape.c, proc::Cover(shape.d * s));
    }
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

}  // namespace

std::shared_ptr<sb::Sprite> PictureSprite(Picture picture, int px) {
  static std::map<std::pair<int, int>, std::weak_ptr<sb::Sprite>> made;
  const auto key = std::make_pair(static_cast<int>(picture), px);
  if (auto s = made[key].lock()) return s;
  // Painted when first drawn: the graph's pictures wait until a grown-up opens it.
  const int size = std::clamp(px, 16, 512);
  auto s = proc::PaintedSprite(size, size, "GraphPicture", [picture, size] { return Paint(picture, size); });
  made[key] = s;
  return s;
}

std::shared_ptr<sb::Sprite> TypeSprite(int type, int px) {
  return PictureSprite(type == 0 ? Picture::Building : type == 1 ? Picture::Symmetry : Picture::Deconstruction, px);
}

}  // namespace graph::art
