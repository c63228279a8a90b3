#include "art/TutorialArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "art/Procedural.hpp"

namespace art {
namespace {

using sb::Vector2;

int ClampSize(int px) { return std::clamp(px, 16, 1024); }

// The hand's parts as distances in picture units (0..1), negative inside.
float Finger(Vector2 p) { return proc::RoundedBox(p, {0.40f, 0.31f}, {0.085f, 0.27f}, 0.085f); }
float Fist(Vector2 p) { return proc::RoundedBox(p, {0.53f, 0.64f}, {0.24f, 0.19f}, 0.13f); }
float Thumb(Vector2 p) { return proc::Segment(p, {0.31f, 0.70f}, {0.24f, 0.52f}) - 0.075f; }
float Cuff(Vector2 p) { return proc::RoundedBox(p, {0.55f, 0.89f}, {0.22f, 0.075f}, 0.04f); }
// The creases of the three curled fingers, drawn as thin lines on the fist.
float Creases(Vector2 p) {
  float d = 1;
  for (float x : {0.52f, 0.62f, 0.72f}) d = std::min(d, proc::Segment(p, {x, 0.47f}, {x, 0.58f}));
  return d;
}

proc::Canvas DrawHand(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const sb::Color skin{1.0f, 0.82f, 0.60f, 1}, shade{0.93f, 0.68f, 0.47f, 1}, line{0.42f, 0.24f, 0.16f, 1};
  const sb::Color sleeve{0.25f, 0.55f, 0.95f, 1};
  const float outline = 0.028f;  // picture units
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      const float hand = std::min({Finger(p), Fist(p), Thumb(p)});
      const float all = std::min(hand, Cuff(p));
      // A soft shadow down and to the right, so the hand stands out on any ground.
      const float shadow = std::min(std::min({Finger(p - Vector2{0.03f, -0.03f}), Fist(p - Vector2{0.03f, -0.03f}),
                                              Thumb(p - Vector2{0.03f, -0.03f})}),
                                    Cuff(p - Vector2{0.03f, -0.03f}));
      c.Blend(x, y, {0, 0, 0, 0.25f}, proc::Cover((shadow - outline) * s));
      c.Blend(x, y, line, proc::Cover((all - outline) * s));
      // Skin, a little darker towards the right and bottom, and the sleeve at the wrist.
      const float t = std::clamp((p.x - 0.3f) * 0.9f, 0.0f, 1.0f);
      const sb::Color body{proc::Mix(skin.r, shade.r, t), proc::Mix(skin.g, shade.g, t), proc::Mix(skin.b, shade.b, t), 1};
      c.Blend(x, y, body, proc::Cover(hand * s));
      c.Blend(x, y, line, proc::Cover((Creases(p) - outline * 0.45f) * s) * proc::Cover(Fist(p) * s + 4));
      // The thumb's edge over the fist and the finger's edge where it leaves the fist.
      c.Blend(x, y, line, proc::Cover((std::abs(Thumb(p)) - outline * 0.4f) * s) * proc::Cover(Fist(p) * s));
      c.Blend(x, y, sleeve, proc::Cover(Cuff(p) * s));
      // A bright spot on the fingertip's nail.
      c.Blend(x, y, {1, 1, 1, 0.55f}, proc::Cover((proc::Circle(p, {0.38f, 0.13f}, 0.035f)) * s));
    }
  return c;
}

float MouseBody(Vector2 p) { return proc::RoundedBox(p, {0.5f, 0.47f}, {0.27f, 0.42f}, 0.26f); }
constexpr float kButtonLine = 0.60f;  // where the buttons end

proc::Canvas DrawMouse(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const sb::Color body{0.95f, 0.96f, 0.99f, 1}, line{0.22f, 0.28f, 0.42f, 1};
  const float outline = 0.03f;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      const float d = MouseBody(p);
      c.Blend(x, y, {0, 0, 0, 0.25f}, proc::Cover((MouseBody(p - Vector2{0.02f, -0.025f}) - outline) * s));
      c.Blend(x, y, line, proc::Cover((d - outline) * s));
      c.Blend(x, y, body, proc::Cover(d * s));
      // The buttons' seams: across under them and down between them.
      const float seams = std::min(proc::Segment(p, {0.23f, kButtonLine}, {0.77f, kButtonLine}),
                                   proc::Segment(p, {0.5f, kButtonLine}, {0.5f, 0.9f}));
      c.Blend(x, y, line, proc::Cover((seams - outline * 0.4f) * s) * proc::Cover(d * s));
      // The wheel.
      c.Blend(x, y, line, proc::Cover(proc::RoundedBox(p, {0.5f, 0.76f}, {0.025f, 0.06f}, 0.025f) * s));
    }
  return c;
}

proc::Canvas DrawGlow(int px, bool right) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // The button: the top of the body on its side of the middle seam, a little inside the outline.
      const float side = right ? 0.5f - p.x : p.x - 0.5f;
      const float button = std::max({MouseBody(p) + 0.02f, kButtonLine + 0.015f - p.y, side + 0.015f});
      const float halo = std::max(0.0f, 1 - std::max(0.0f, button) / 0.14f);
      c.Blend(x, y, {1.0f, 0.62f, 0.08f, 1}, 0.75f * halo * halo);
      c.Blend(x, y, {1.0f, 0.66f, 0.12f, 1}, proc::Cover(button * s));
    }
  return c;
}

}  // namespace

std::shared_ptr<sb::Sprite> PointingHandSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px, [px] {
    return proc::PaintedSprite(
        px, px, "PointingHand", [px] { return DrawHand(px); }, {0.40f, 0.02f}, static_cast<float>(px));
  });
}

std::shared_ptr<sb::Sprite> MouseSprite(int px) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px, [px] { return proc::PaintedSprite(px, px, "Mouse", [px] { return DrawMouse(px); }); });
}

std::shared_ptr<sb::Sprite> MouseButtonGlowSprite(int px, bool rightButton) {
  px = ClampSize(px);
  static std::map<int, std::weak_ptr<sb::Sprite>> made[2];
  return proc::Shared(made[rightButton ? 1 : 0], px, [px, rightButton] {
    return proc::PaintedSprite(px, px, rightButton ? "MouseGlowRight" : "MouseGlowLeft",
                               [px, rightButton] { return DrawGlow(px, rightButton); });
  });
}

}  // namespace art
