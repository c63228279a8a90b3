#include "art/Icons.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/Procedural.hpp"

namespace art {

namespace {

using sb::Color;
using sb::Vector2;

// Shapes in the icon's own 0..1 square (y up); distances in the same units.
float CheckShape(Vector2 p) {
  const float half = 0.07f;  // half the stroke: bold enough for a small finger to see at a glance
  return std::min(proc::Segment(p, {0.22f, 0.53f}, {0.42f, 0.32f}), proc::Segment(p, {0.42f, 0.32f}, {0.79f, 0.71f})) -
         half;
}

float ArrowUpShape(Vector2 p) {
  const float head = proc::Polygon(p, {{0.5f, 0.84f}, {0.80f, 0.52f}, {0.20f, 0.52f}}) - 0.035f;
  const float shaft = proc::RoundedBox(p, {0.5f, 0.36f}, {0.115f, 0.2f}, 0.05f);
  return std::min(head, shaft);
}

float HomeShape(Vector2 p) {
  const float roof = proc::Polygon(p, {{0.5f, 0.85f}, {0.88f, 0.52f}, {0.12f, 0.52f}}) - 0.03f;
  const float body = proc::RoundedBox(p, {0.5f, 0.36f}, {0.27f, 0.2f}, 0.04f);
  const float chimney = proc::RoundedBox(p, {0.71f, 0.72f}, {0.05f, 0.1f}, 0.015f);
  const float door = proc::RoundedBox(p, {0.5f, 0.27f}, {0.075f, 0.115f}, 0.04f);
  return std::max(std::min({roof, body, chimney}), -door);
}

float StarShape(Vector2 p) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + static_cast<float>(i) * 36.0f) * sb::Mathf::Deg2Rad;
    const float r = i % 2 == 0 ? 0.42f : 0.19f;
    pts.push_back({0.5f + std::cos(a) * r, 0.48f + std::sin(a) * r});
  }
  return proc::Polygon(p, pts) - 0.025f;
}

float SkipShape(Vector2 p) {
  // Two arrow heads and a bar: "on to the next one".
  const float a = proc::Polygon(p, {{0.2f, 0.26f}, {0.2f, 0.74f}, {0.5f, 0.5f}}) - 0.03f;
  const float b = proc::Polygon(p, {{0.46f, 0.26f}, {0.46f, 0.74f}, {0.76f, 0.5f}}) - 0.03f;
  const float bar = proc::RoundedBox(p, {0.8f, 0.5f}, {0.045f, 0.25f}, 0.04f);
  return std::min({a, b, bar});
}

float ShapeOf(Icon icon, Vector2 p) {
  switch (icon) {
    case Icon::Check:
      return CheckShape(p);
    case Icon::ArrowUp:
      return ArrowUpShape(p);
    case Icon::ArrowDown:
      return ArrowUpShape({p.x, 1.0f - p.y});
    case Icon::Home:
      return HomeShape(p);
    case Icon::Star:
      return StarShape(p);
    case Icon::Skip:
      return SkipShape(p);
  }
  return 1e9f;
}

const char* NameOf(Icon icon) {
  switch (icon) {
    case Icon::Check:
      return "CheckIcon";
    case Icon::ArrowUp:
      return "ArrowUpIcon";
    case Icon::ArrowDown:
      return "ArrowDownIcon";
    case Icon::Home:
      return "HomeIcon";
    case Icon::Star:
      return "StarIcon";
    case Icon::Skip:
      return "SkipIcon";
  }
  return "Icon";
}

proc::Canvas DrawIcon(Icon icon, int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  // The shape's distance in pixels, once per pixel.
  std::vector<float> dist(static_cast<size_t>(px) * px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      dist[static_cast<size_t>(y) * px + x] =
          ShapeOf(icon, {(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s}) * s;
  // The shadow: the same shape a little lower, soft and faint, so the white stands off any button colour.
  const int drop = std::max(1, static_cast<int>(0.025f * s));
  const float blur = std::max(1.5f, 0.02f * s);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const int above = std::min(px - 1, y + drop);
      c.Blend(x, y, {0.05f, 0.08f, 0.2f, 1}, proc::Cover(dist[static_cast<size_t>(above) * px + x] / blur) * 0.28f);
      c.Blend(x, y, Color::white(), proc::Cover(dist[static_cast<size_t>(y) * px + x]));
    }
  // Clear pixels keep a white colour, so the soft edge never darkens when the picture is filtered.
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

proc::Canvas DrawButton(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const Vector2 faceCentre{0.5f, 0.53f}, lipCentre{0.5f, 0.47f};
  const float r = 0.43f;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // A soft round shadow on whatever lies below.
      const float shadow = proc::Smooth(0.06f, -0.02f, proc::Circle(p, {0.5f, 0.44f}, r));
      c.Blend(x, y, {0.02f, 0.03f, 0.12f, 1}, shadow * 0.35f);
      // The lip: the side of the button, seen below the face.
      c.Blend(x, y, Color{0.6f, 0.6f, 0.62f, 1}, proc::Cover(proc::Circle(p, lipCentre, r) * s));
      // The face: light at the top, a little deeper below, with a gentle shine near the top.
      const float t = std::clamp((p.y - (faceCentre.y - r)) / (2 * r), 0.0f, 1.0f);
      float g = proc::Mix(0.84f, 1.0f, t);
      const float shine =
          proc::Smooth(0.02f, -0.06f, proc::Circle({p.x, (p.y - 0.74f) * 1.9f + 0.74f}, {0.5f, 0.74f}, 0.27f));
      g = proc::Mix(g, 1.0f, shine * 0.5f);
      c.Blend(x, y, Color{g, g, g, 1}, proc::Cover(proc::Circle(p, faceCentre, r) * s));
    }
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

proc::Canvas DrawGlowStar(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // The glow: a soft round halo that fades out well inside the picture's edge.
      const float r = glm::length(p - Vector2{0.5f, 0.5f}) / 0.5f;
      const float glow = std::pow(std::max(0.0f, 1 - r), 2.0f) * 0.55f;
      // The star, a little smaller than the icon's, so the halo shows round it.
      const Vector2 q = (p - Vector2{0.5f, 0.5f}) / 0.72f + Vector2{0.5f, 0.48f};
      const float star = proc::Cover(StarShape(q) * s * 0.72f);
      float* o = c.at(x, y);
      o[0] = o[1] = o[2] = 1;
      o[3] = std::max(glow, star);
    }
  return c;
}

int ClampSize(int px) { return std::clamp(px, 16, 1024); }

}  // namespace

int PictureSizeFor(float onScreenPx) {
  // The art is soft, so a picture may be shown up to a fifth larger than it was drawn: a 260-pixel button
  // takes a 256 picture rather than one four times its area.
  constexpr float kStretch = 1.2f;
  int size = 16;
  while (size < 1024 && static_cast<float>(size) * kStretch < onScreenPx) size *= 2;
  return size;
}

std::shared_ptr<sb::Sprite> IconSprite(Icon icon, int px) {
  px = ClampSize(px);
  static std::map<std::pair<int, int>, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, std::pair{static_cast<int>(icon), px}, [&] {
    return proc::PaintedSprite(px, px, NameOf(icon), [icon, px] { return DrawIcon(icon, px); });
  });
}

std::shared_ptr<sb::Sprite> GlowStarSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px,
                      [&] { return proc::PaintedSprite(px, px, "GlowStar", [px] { return DrawGlowStar(px); }); });
}

std::shared_ptr<sb::Sprite> RoundButtonSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px,
                      [&] { return proc::PaintedSprite(px, px, "RoundButton", [px] { return DrawButton(px); }); });
}

}  // namespace art
