/*
 * Paints the panel pictures from distance functions, which are negative inside a shape and
 * positive outside. Each painter turns distances into coverage and blends its layers from back to
 * front, so the order of the blends decides what hides what. The public functions clamp the size,
 * build a key from it and the other parameters, and ask the cache for the sprite. On a miss they
 * wrap the painter in a texture that runs it later, at the first draw, so the lambdas must hold
 * their parameters by value.
 */
#include "art/panels/PanelArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "art/Procedural.hpp"

namespace art {

namespace {

using sb::Color;
using sb::Vector2;
constexpr float kPi = sb::Mathf::PI;

// A picture of `w` x `h` pixels that `paint` paints when it is first drawn. Clear pixels keep a white colour,
// so a soft edge never darkens when the picture is filtered.
template <class Paint>
std::shared_ptr<sb::Sprite> SpriteOf(int w, int h, const std::string& name, float pixelsPerUnit, Paint paint) {
  // The painter is moved into the texture's own lambda because it runs after this function has
  // returned; a reference to a local here would dangle by then.
  auto texture = proc::PaintedTexture(w, h, name, true, [paint = std::move(paint)] {
    proc::Canvas c = paint();
    // Four floats make one pixel, with alpha last. Only colours under zero alpha change, so the
    // visible picture stays as painted.
    for (size_t i = 0; i < c.px.size(); i += 4)
      if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
    return c;
  });
  auto sprite = sb::Sprite::Create(std::move(texture), sb::Rect{}, {0.5f, 0.5f}, pixelsPerUnit);
  sprite->name = name;
  return sprite;
}

// Calls f(p, s) for each pixel with p its centre in the picture's 0..1 square (y up) and s its size in pixels.
template <class F>
void EachPixel(proc::Canvas& c, F&& f) {
  // Multiplying a distance in the 0..1 square by `s` gives pixels, which holds in both directions
  // only for a square picture; the callers here all pass one. Oblong pictures run their own loops
  // in pixel units.
  const float s = static_cast<float>(std::max(c.w, c.h));
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      f(x, y,
        Vector2{(static_cast<float>(x) + 0.5f) / static_cast<float>(c.w),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(c.h)},
        s);
}

// Mixes alpha along with the colour. The clamp lets callers pass a raw gradient position: beyond
// either end the end colour simply holds.
Color Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The star of the game: five plump points, rounded off.
float StarShape(Vector2 p) {
  // Even points are tips at radius 0.41 and odd ones the notches at 0.215, starting straight up:
  // the first is (0.5, 0.885). The list is built once, on the first call, as the shape is
  // evaluated several times per pixel.
  static const std::vector<Vector2> pts = [] {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
      const float a = (90.0f + static_cast<float>(i) * 36.0f) * sb::Mathf::Deg2Rad;
      const float r = i % 2 == 0 ? 0.41f : 0.215f;
      v.push_back({0.5f + std::cos(a) * r, 0.475f + std::sin(a) * r});
    }
    return v;
  }();
  // Far outside, the distance to the star's round outline is close enough (nothing is drawn that far out).
  const float r = glm::length(p - Vector2{0.5f, 0.475f});
  // Tips reach 0.41 + 0.045 = 0.455 from the centre, so a point beyond 0.52 is surely outside and
  // the polygon test can be skipped. The result there is at least 0.065, more than the 0.05 at
  // which the star's shadow begins.
  if (r > 0.52f) return r - 0.455f;
  // Taking 0.045 off the distance grows the polygon by that much and rounds its tips.
  return proc::Polygon(p, pts) - 0.045f;
}

// An ellipse, approximately (good for smooth pictures).
float Ellipse(Vector2 p, Vector2 c, Vector2 r) {
  // Scales the ellipse to a unit circle, then scales back by the shorter radius. That is right
  // along the short axis but too small along the long one: with radii 0.22 and 0.04, a point 0.11
  // beyond the long end gives 0.5 * 0.04 = 0.02. Soft edges therefore spread wider at the long
  // ends.
  const Vector2 q = (p - c) / r;
  return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}

// One picture for each key while something shows it; once nothing does, it goes, and is made again (painted
// when drawn) the next time it is asked for.
template <class Make>
std::shared_ptr<sb::Sprite> Cached(std::tuple<int, int, int, int> key, Make&& make) {
  // A static in a template exists once per instantiation, so each lambda type passed as `make` has
  // a map of its own. The weak pointers keep no sprite alive; whoever holds the returned pointer
  // owns it.
  static std::map<std::tuple<int, int, int, int>, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, key, make);
}

// Sizes are clamped before the key is built, so requests for 5 and 16 pixels share one picture.
// The lower bound also keeps zero and negative sizes away from the divisions in the painters.
int ClampSize(int px) { return std::clamp(px, 16, 2048); }

proc::Canvas DrawCollectible(int px) {
  proc::Canvas c(px, px);
  EachPixel(c, [&](int x, int y, Vector2 p, float s) {
    // A soft shadow a little below, so the star stands off any ground.
    const float shadow = proc::Smooth(0.05f, -0.03f, StarShape({p.x, p.y + 0.035f}));
    // Blended before the early return below, since the shadow must also show on pixels the star
    // does not cover. Reading the shape at a higher y is what moves the shadow down.
    c.Blend(x, y, {0.05f, 0.04f, 0.15f, 1}, shadow * 0.3f);
    const float d = StarShape(p);
    // The distance is turned into pixels first, so the edge is equally crisp at any size: 0.01 of
    // the picture is 1.28 pixels at 128 but 5.12 at 512.
    const float cover = proc::Cover(d * s);
    if (cover <= 0) return;
    // Warm gold, lighter at the top, with a deeper rim and a lighter inner star.
    Color body = Lerp(Color{1.0f, 0.58f, 0.08f, 1}, Color{1.0f, 0.9f, 0.38f, 1}, (p.y - 0.1f) / 0.8f);
    const float rim = proc::Smooth(-0.06f, -0.015f, d);
    body = Lerp(body, Color{0.93f, 0.48f, 0.04f, 1}, rim * 0.8f);
    // Stretching the coordinates by 1.45 about the middle shrinks the shape to 1 / 1.45, about
    // 0.69 of its size, which gives the inner star without a second outline.
    const float inner =
        proc::Smooth(0.0f, -0.05f, StarShape({(p.x - 0.5f) * 1.45f + 0.5f, (p.y - 0.5f) * 1.45f + 0.5f}));
    body = Lerp(body, Color{1.0f, 0.95f, 0.6f, 1}, inner * 0.35f);
    // A soft shine at the upper left.
    const float shine = proc::Smooth(0.0f, -0.05f, Ellipse(p, {0.4f, 0.64f}, {0.085f, 0.05f}));
    body = Lerp(body, Color::white(), shine * 0.7f);
    c.Blend(x, y, body, cover);
  });
  return c;
}

// Reads the same star shape with no offset, so at an equal size its edge falls exactly on that of
// the filled star.
proc::Canvas DrawCollectibleOutline(int px) {
  proc::Canvas c(px, px);
  EachPixel(c, [&](int x, int y, Vector2 p, float s) {
    const float d = StarShape(p);
    // A band just inside the edge, fading inwards.
    const float band = proc::Cover(d * s) * proc::Smooth(-0.045f, -0.02f, d);
    c.Blend(x, y, {0.86f, 0.9f, 1.0f, 1}, band * 0.9f);
  });
  return c;
}

proc::Canvas DrawStarSocket(int px) {
  proc::Canvas c(px, px);
  EachPixel(c, [&](int x, int y, Vector2 p, float s) {
    const float d = StarShape(p);
    const float cover = proc::Cover(d * s);
    if (cover <= 0) return;
    // Sunken: darker under the top edge.
    Color fill{0.04f, 0.06f, 0.22f, 0.6f};
    const float topShade = proc::Smooth(-0.09f, 0.0f, StarShape({p.x, p.y - 0.03f}));
    fill = Lerp(fill, Color{0.01f, 0.02f, 0.1f, 0.75f}, topShade * 0.7f);
    c.Blend(x, y, fill, cover);
  });
  return c;
}

proc::Canvas DrawRing(int px, float inner) {
  proc::Canvas c(px, px);
  // `inner` is a fraction of the outer radius: 0.8 puts the hole's edge at 0.376 and leaves a band
  // 0.094 wide.
  const float outer = 0.47f, in = outer * inner;
  EachPixel(c, [&](int x, int y, Vector2 p, float s) {
    const float r = glm::length(p - Vector2{0.5f, 0.5f});
    // The larger of the two distances is negative only between both circles, which cuts the hole
    // out of the disc.
    const float d = std::max(in - r, r - outer);
    const float cover = proc::Cover(d * s);
    if (cover <= 0) return;
    const float g = proc::Mix(0.82f, 1.0f, p.y);  // lit from above
    // Runs from 1 in the middle of the band to 0 at either edge, for a slight bulge. It divides by
    // half the band's width, so `inner` must stay below 1.
    const float mid = 1.0f - std::abs((r - (in + outer) / 2) / ((outer - in) / 2));
    const float v = std::min(1.0f, g + 0.08f * mid);
    c.Blend(x, y, {v, v, v, 1}, cover);
  });
  return c;
}

proc::Canvas DrawRingTrack(int px, float inner) {
  proc::Canvas c(px, px);
  // The outer radius must match the one in DrawRing, or the groove no longer lies under a ring
  // made with the same `inner`. The disc itself goes 0.02 further out and forms the visible
  // border.
  const float outer = 0.47f, in = outer * inner;
  EachPixel(c, [&](int x, int y, Vector2 p, float s) {
    const float r = glm::length(p - Vector2{0.5f, 0.5f});
    const float disc = proc::Cover((r - 0.49f) * s);
    if (disc <= 0) return;
    Color col{0.05f, 0.08f, 0.24f, 0.6f};
    const float groove = proc::Cover(std::max(in - r, r - outer) * s);
    col = Lerp(col, Color{0.01f, 0.02f, 0.1f, 0.75f}, groove);
    // The product of a rise and a fall makes a thin line that peaks at radius 0.49, right on the
    // disc's edge.
    const float edge = proc::Smooth(0.46f, 0.49f, r) * proc::Smooth(0.5f, 0.49f, r);
    col = Lerp(col, Color{0.62f, 0.72f, 1.0f, 0.7f}, edge * 0.8f);
    c.Blend(x, y, col, disc);
  });
  return c;
}

// A small four-pointed sparkle at `c` of radius `r` (picture units): distance, negative inside.
float Sparkle(Vector2 p, Vector2 c, float r) {
  // Folding all four quadrants into one lets two straight-line formulas describe the whole
  // sparkle.
  const Vector2 q = glm::abs(p - c);
  // A star made of two thin diamonds.
  const float a = (q.x / r + q.y / (r * 0.28f)) - 1.0f;
  const float b = (q.y / r + q.x / (r * 0.28f)) - 1.0f;
  // The minimum joins the upright and the lying diamond. The factor turns the unitless value back
  // into roughly a distance in the caller's units, so it can be used for coverage: at the centre
  // it is -0.28 * r.
  return std::min(a, b) * r * 0.28f;
}

// Works in pixels throughout, so distances go into the coverage without scaling. The shorter side
// sets the corner radius, border and shadow, which keeps them in proportion on long cards.
proc::Canvas DrawPanelCard(int w, int h) {
  proc::Canvas c(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float m = std::min(W, H);
  const float radius = 0.1f * m, border = std::max(3.0f, 0.014f * m), shadowDrop = 0.025f * m;
  // The card is smaller than the picture and sits half a drop above its middle, to leave room for
  // the shadow. With a shorter side of 400 the drop is 10, which leaves 17 pixels below the card
  // and 7 above.
  const Vector2 half{W / 2 - shadowDrop - 2, H / 2 - shadowDrop - 2};
  const Vector2 centre{W / 2, H / 2 + shadowDrop / 2};
  // The body writes only the rows from y0 up to y1 and otherwise just reads shared values, so no
  // band depends on another. Keep it so when adding to it.
  proc::InBands(w, h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        const Vector2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const float d = proc::RoundedBox(q, centre, half, radius);
        // Further in, the opaque card would hide the shadow anyway, so the second distance is not
        // computed there.
        if (d > -2 * border) {  // the soft shadow shows only around the edge
          const float sd = proc::RoundedBox(q + Vector2{0, shadowDrop}, centre, half, radius);
          c.Blend(x, y, {0.01f, 0.01f, 0.06f, 1}, proc::Smooth(shadowDrop * 1.6f, -shadowDrop, sd) * 0.45f);
        }
        const float cover = proc::Cover(d);
        if (cover <= 0) continue;
        const float v = q.y / H;
        Color col = Lerp(Color{0.1f, 0.12f, 0.36f, 1}, Color{0.2f, 0.25f, 0.6f, 1}, v);
        // A light band along the top, as if lit from above.
        if (v > 0.8f) col = Lerp(col, Color{0.3f, 0.36f, 0.76f, 1}, proc::Smooth(0.8f, 0.97f, v) * 0.6f);
        // The bright, soft border.
        if (d > -border * 1.6f)
          col = Lerp(col, Color{0.58f, 0.72f, 1.0f, 1}, proc::Smooth(-border * 1.6f, -border * 0.6f, d));
        c.Blend(x, y, col, cover);
      }
  });
  // A few small sparkles near the corners, each painted only around itself.
  const Vector2 sparkles[] = {{0.07f, 0.86f}, {0.11f, 0.76f}, {0.93f, 0.84f},
                              {0.88f, 0.9f},  {0.92f, 0.14f}, {0.06f, 0.16f}};
  // The sparkles come after the bands because they lie on top of the finished card and may cross
  // from one band into another.
  const float r = 0.022f * W;
  for (const Vector2& s : sparkles) {
    const Vector2 at{s.x * W, s.y * H};
    // The box around each sparkle has two spare pixels for its soft edge and is cut off at the
    // picture's borders, so no write falls outside the canvas.
    for (int y = std::max(0, static_cast<int>(at.y - r - 2)); y < std::min(h, static_cast<int>(at.y + r + 2)); ++y)
      for (int x = std::max(0, static_cast<int>(at.x - r - 2)); x < std::min(w, static_cast<int>(at.x + r + 2)); ++x) {
        const float sd = Sparkle({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, at, r);
        c.Blend(x, y, {1.0f, 0.97f, 0.85f, 1}, proc::Cover(sd) * 0.75f);
      }
  }
  return c;
}

proc::Canvas DrawPill(int w, int h) {
  proc::Canvas c(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const Vector2 centre{W / 2, H / 2}, half{W / 2 - 1.5f, H / 2 - 1.5f};
  // A corner radius of half the height makes the ends half circles, provided the pill is at least
  // as wide as it is high.
  const float radius = half.y;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vector2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = proc::RoundedBox(q, centre, half, radius);
      const float cover = proc::Cover(d);
      if (cover <= 0) continue;
      Color col = Lerp(Color{0.04f, 0.06f, 0.2f, 0.62f}, Color{0.1f, 0.13f, 0.38f, 0.62f}, q.y / H);
      col = Lerp(col, Color{0.6f, 0.7f, 1.0f, 0.75f}, proc::Smooth(-0.09f * H, -0.03f * H, d));
      c.Blend(x, y, col, cover);
    }
  return c;
}

proc::Canvas DrawGlow(int px) {
  proc::Canvas c(px, px);
  EachPixel(c, [&](int x, int y, Vector2 p, float) {
    // Reaches 1 at the middle of each side and about 1.41 in the corners; the maximum with 0 below
    // keeps the corners clear instead of squaring a negative number back into light.
    const float r = glm::length(p - Vector2{0.5f, 0.5f}) / 0.5f;
    const float a = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
    c.Blend(x, y, Color::white(), a);
  });
  return c;
}

proc::Canvas DrawScreenEdge(int w, int h) {
  proc::Canvas c(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      // The distance to the nearest edge is measured against 16% of the height on all four sides,
      // so the glow is equally deep everywhere. At a height of 1000 it ends 160 pixels in, and 80
      // pixels in its alpha is 0.5 to the power 1.8, about 0.29.
      const float e = std::min({fx, W - fx, fy, H - fy}) / (0.16f * H);
      const float a = std::pow(std::max(0.0f, 1.0f - e), 1.8f);
      c.Blend(x, y, Color::white(), a);
    }
  return c;
}

float NextShape(Vector2 p) {
  const float head = proc::Polygon(p, {{0.84f, 0.5f}, {0.52f, 0.8f}, {0.52f, 0.2f}}) - 0.035f;
  // The shaft runs from x = 0.16 to 0.56, past the back of the head at 0.52, so the two join
  // without a gap.
  const float shaft = proc::RoundedBox(p, {0.36f, 0.5f}, {0.2f, 0.115f}, 0.05f);
  return std::min(head, shaft);
}

float ReplayShape(Vector2 p) {
  const Vector2 c{0.5f, 0.48f};
  const float R = 0.25f, halfStroke = 0.075f;
  const Vector2 q = p - c;
  float angle = std::atan2(q.y, q.x) * sb::Mathf::Rad2Deg;  // -180..180
  const float gapFrom = -35.0f, gapTo = 55.0f;              // the open part, upper right
  float ring = std::abs(glm::length(q) - R) - halfStroke;
  // The huge distance takes the ring out of the minimum below, leaving only the cap and the head
  // in the gap. The plain comparison works because the gap does not cross the jump of the angle at
  // 180 degrees.
  if (angle > gapFrom && angle < gapTo) ring = 1e9f;
  const auto endAt = [&](float deg) {
    const float a = deg * sb::Mathf::Deg2Rad;
    return c + R * Vector2{std::cos(a), std::sin(a)};
  };
  // A round cap at the tail, and the arrow's head at the other end, pointing on round the circle (clockwise).
  const float cap = proc::Circle(p, endAt(gapFrom), halfStroke);
  const float a = gapTo * sb::Mathf::Deg2Rad;
  // The tangent is the radial direction turned clockwise, so the head points into the gap: its end
  // of the ring is near (0.64, 0.69) and its tip near (0.81, 0.57). Its base is 0.32 wide against
  // a stroke of 0.15.
  const Vector2 at = endAt(gapTo), radial{std::cos(a), std::sin(a)}, tangent{std::sin(a), -std::cos(a)};
  const float head = proc::Polygon(p, {at + radial * 0.16f, at + tangent * 0.2f, at - radial * 0.16f}) - 0.02f;
  return std::min({ring, cap, head});
}

proc::Canvas DrawIcon(PanelIcon icon, int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  // Distances are worked out once per pixel and kept, because the shadow reads them again from
  // another row.
  std::vector<float> dist(static_cast<size_t>(px) * px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      dist[static_cast<size_t>(y) * px + x] = (icon == PanelIcon::Next ? NextShape(p) : ReplayShape(p)) * s;
    }
  // The same soft shadow below as the scene's other button icons have.
  const int drop = std::max(1, static_cast<int>(0.025f * s));
  const float blur = std::max(1.5f, 0.02f * s);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      // The shadow takes its shape from `drop` rows higher, which makes it fall below the icon;
      // the top rows reuse the last row rather than read past the end.
      const int above = std::min(px - 1, y + drop);
      // Dividing the distance by `blur` stretches the edge over more pixels, so the shadow is
      // softer than the icon laid over it.
      c.Blend(x, y, {0.05f, 0.08f, 0.2f, 1}, proc::Cover(dist[static_cast<size_t>(above) * px + x] / blur) * 0.28f);
      c.Blend(x, y, Color::white(), proc::Cover(dist[static_cast<size_t>(y) * px + x]));
    }
  return c;
}

// How Kip stands in the picture: moved by `shift`, leaning by `lean` degrees about the feet, eyes looking
// `look` to the side.
struct Pose {
  // In fractions of the picture, so a pose looks the same at any size.
  Vector2 shift{0, 0};
  // Positive values lean the figure towards the picture's left.
  float lean = 0;
  // Added to the x of both pupils; negative looks left.
  float look = 0;
  bool shadow = true;
};

proc::Canvas DrawMascot(int px, bool waving, Pose pose) {
  proc::Canvas c(px, px);
  const Color skinTop{0.58f, 0.93f, 0.64f, 1}, skinLow{0.27f, 0.72f, 0.5f, 1}, skinDark{0.16f, 0.5f, 0.36f, 1};
  const Color ink{0.08f, 0.1f, 0.26f, 1};
  const Vector2 bodyC{0.5f, 0.42f};
  const float bodyR = 0.29f;
  // Negated because the painter asks which point of the upright figure shows at a pixel, so it
  // must apply the pose in reverse.
  const float lean = -pose.lean * sb::Mathf::Deg2Rad;
  const Vector2 feet{0.5f, 0.12f};
  EachPixel(c, [&](int x, int y, Vector2 picture, float s) {
    // Parts are painted from back to front: each call covers what earlier ones left at this pixel,
    // so moving a call changes what is in front.
    auto paint = [&](float d, Color col) { c.Blend(x, y, col, proc::Cover(d * s)); };
    // The point of Kip's own picture that shows here.
    Vector2 p = picture - pose.shift;
    // The shift was undone first and the lean second, so the figure leans about its own feet
    // wherever it has been moved.
    const Vector2 r = p - feet;
    p = feet + Vector2{r.x * std::cos(lean) - r.y * std::sin(lean), r.x * std::sin(lean) + r.y * std::cos(lean)};
    // Shadow on the ground.
    if (pose.shadow)
      c.Blend(x, y, {0.02f, 0.03f, 0.12f, 1},
              proc::Smooth(0.03f, -0.05f, Ellipse(p, {0.5f, 0.1f}, {0.22f, 0.04f})) * 0.35f);
    // Antennae with glowing tips.
    for (float side : {-1.0f, 1.0f}) {
      // The antennae start inside the body, whose top is at 0.71, so the body painted later hides
      // their lower ends.
      const Vector2 from{0.5f + side * 0.08f, 0.66f}, to{0.5f + side * 0.15f, 0.86f};
      paint(proc::Segment(p, from, to) - 0.016f, skinDark);
      const float glow = proc::Smooth(0.07f, 0.0f, proc::Circle(p, to, 0.045f));
      c.Blend(x, y, {1.0f, 0.92f, 0.45f, 1}, glow * 0.45f);
      paint(proc::Circle(p, to, 0.042f), {1.0f, 0.88f, 0.38f, 1});
      paint(proc::Circle(p, to + Vector2{-0.012f, 0.014f}, 0.013f), {1, 1, 0.9f, 1});
    }
    // Feet and arms.
    for (float side : {-1.0f, 1.0f}) paint(Ellipse(p, {0.5f + side * 0.12f, 0.15f}, {0.085f, 0.05f}), skinDark);
    paint(Ellipse(p, {0.2f, 0.4f}, {0.05f, 0.085f}), skinLow);
    if (waving) {
      // The shoulder lies just within the body's circle, so the raised arm shows no gap where it
      // joins.
      const Vector2 shoulder{0.77f, 0.47f}, hand{0.87f, 0.66f};
      paint(proc::Segment(p, shoulder, hand) - 0.045f, skinLow);
      paint(proc::Circle(p, hand, 0.055f), skinTop);
    } else {
      paint(Ellipse(p, {0.8f, 0.4f}, {0.05f, 0.085f}), skinLow);
    }
    // The round body: lit from above, a darker rim, a lighter belly.
    const float bd = proc::Circle(p, bodyC, bodyR);
    // The shading is worked out only where the body shows at all.
    if (proc::Cover(bd * s) > 0) {
      Color body = Lerp(skinLow, skinTop, (p.y - (bodyC.y - bodyR)) / (2 * bodyR));
      body = Lerp(body, skinDark, proc::Smooth(-0.04f, 0.0f, bd) * 0.6f);
      body = Lerp(body, Color{0.78f, 0.98f, 0.78f, 1},
                  proc::Smooth(0.01f, -0.02f, Ellipse(p, {0.5f, 0.3f}, {0.15f, 0.1f})) * 0.5f);
      const float shine = proc::Smooth(0.0f, -0.04f, Ellipse(p, {0.38f, 0.6f}, {0.07f, 0.045f}));
      body = Lerp(body, Color::white(), shine * 0.45f);
      paint(bd, body);
    }
    // Big friendly eyes looking at the player.
    for (float side : {-1.0f, 1.0f}) {
      const Vector2 eye{0.5f + side * 0.095f, 0.48f};
      paint(Ellipse(p, eye, {0.07f, 0.085f}), Color::white());
      // Both pupils sit 0.01 towards the nose, then move together by `look`: at -0.018 the left
      // one ends up at -0.008 and the right one at -0.028 from its eye's centre.
      const Vector2 pupil = eye + Vector2{-side * 0.01f + pose.look, -0.012f};
      paint(proc::Circle(p, pupil, 0.043f), ink);
      paint(proc::Circle(p, pupil + Vector2{-0.016f, 0.019f}, 0.014f), Color::white());
      // Rosy cheeks.
      c.Blend(x, y, {1.0f, 0.5f, 0.58f, 1},
              proc::Smooth(0.01f, -0.02f, Ellipse(p, {0.5f + side * 0.18f, 0.375f}, {0.04f, 0.025f})) * 0.55f);
    }
    // A wide smile.
    const Vector2 q = p - Vector2{0.5f, 0.4f};
    // Only the lower part of a circle is drawn, 65 degrees to each side of straight down.
    const float angle = std::atan2(q.y, q.x) * sb::Mathf::Rad2Deg;
    if (angle < -25.0f && angle > -155.0f) paint(std::abs(glm::length(q) - 0.075f) - 0.012f, ink);
  });
  return c;
}

}  // namespace

std::shared_ptr<sb::Sprite> CollectibleSprite(int px) {
  px = ClampSize(px);
  // The leading number marks the kind of picture; the numbers after it must include everything
  // that changes the pixels, or two different requests would get the same sprite.
  return Cached({0, px, 0, 0}, [px] {
    // Pixels per unit grow with the size, so the star is two units wide at any `px`, and a larger
    // size only makes it sharper. The outline and the socket do the same and so keep fitting it.
    return SpriteOf(px, px, "Collectible", static_cast<float>(px) / 2, [px] { return DrawCollectible(px); });
  });
}

std::shared_ptr<sb::Sprite> CollectibleOutlineSprite(int px) {
  px = ClampSize(px);
  return Cached({1, px, 0, 0}, [px] {
    return SpriteOf(px, px, "CollectibleOutline", static_cast<float>(px) / 2,
                    [px] { return DrawCollectibleOutline(px); });
  });
}

std::shared_ptr<sb::Sprite> StarSocketSprite(int px) {
  px = ClampSize(px);
  return Cached({10, px, 0, 0}, [px] {
    return SpriteOf(px, px, "StarSocket", static_cast<float>(px) / 2, [px] { return DrawStarSocket(px); });
  });
}

std::shared_ptr<sb::Sprite> RingSprite(int px, float inner) {
  px = ClampSize(px);
  // A whole number of thousandths makes a steady key where floats could differ by a hair. Ratios
  // that round alike, such as 0.8 and 0.8001, share the picture made first.
  const int key = static_cast<int>(std::lround(inner * 1000));
  return Cached({2, px, key, 0},
                [px, inner] { return SpriteOf(px, px, "Ring", 100, [px, inner] { return DrawRing(px, inner); }); });
}

std::shared_ptr<sb::Sprite> RingTrackSprite(int px, float inner) {
  px = ClampSize(px);
  const int key = static_cast<int>(std::lround(inner * 1000));
  return Cached({3, px, key, 0}, [px, inner] {
    return SpriteOf(px, px, "RingTrack", 100, [px, inner] { return DrawRingTrack(px, inner); });
  });
}

std::shared_ptr<sb::Sprite> PanelCardSprite(int w, int h) {
  w = ClampSize(w);
  h = ClampSize(h);
  return Cached({4, w, h, 0},
                [w, h] { return SpriteOf(w, h, "PanelCard", 100, [w, h] { return DrawPanelCard(w, h); }); });
}

std::shared_ptr<sb::Sprite> PillSprite(int w, int h) {
  w = ClampSize(w);
  h = ClampSize(h);
  return Cached({5, w, h, 0}, [w, h] { return SpriteOf(w, h, "Pill", 100, [w, h] { return DrawPill(w, h); }); });
}

std::shared_ptr<sb::Sprite> GlowSprite(int px) {
  px = ClampSize(px);
  return Cached({6, px, 0, 0}, [px] { return SpriteOf(px, px, "Glow", 100, [px] { return DrawGlow(px); }); });
}

std::shared_ptr<sb::Sprite> ScreenEdgeSprite(int w, int h) {
  // Each side is clamped by itself, so 2560 x 1440 becomes 2048 x 1440 and the proportions change.
  w = ClampSize(w);
  h = ClampSize(h);
  return Cached({7, w, h, 0},
                [w, h] { return SpriteOf(w, h, "ScreenEdge", 100, [w, h] { return DrawScreenEdge(w, h); }); });
}

std::shared_ptr<sb::Sprite> PanelIconSprite(PanelIcon icon, int px) {
  px = ClampSize(px);
  return Cached({8, px, static_cast<int>(icon), 0}, [icon, px] {
    return SpriteOf(px, px, icon == PanelIcon::Next ? "NextIcon" : "ReplayIcon", 100,
                    [icon, px] { return DrawIcon(icon, px); });
  });
}

std::shared_ptr<sb::Sprite> MascotSprite(int px, bool waving) {
  px = ClampSize(px);
  return Cached({9, px, waving ? 1 : 0, 0}, [px, waving] {
    return SpriteOf(px, px, waving ? "KipWaving" : "Kip", static_cast<float>(px) / 2,
                    [px, waving] { return DrawMascot(px, waving, Pose{}); });
  });
}

namespace {
// Leaning in from behind the right edge, the far side hidden, looking into the screen.
Pose PeekPose() {
  // With these values the body's centre lands near x = 0.76, and its radius of 0.29 carries it to
  // about 1.05, past the right edge, which cuts it off.
  Pose pose;
  pose.shift = {0.34f, 0.0f};
  pose.lean = 16;
  pose.look = -0.018f;
  pose.shadow = false;
  return pose;
}
}  // namespace

std::shared_ptr<sb::Sprite> MascotPeekSprite(int px, bool mirrored) {
  px = ClampSize(px);
  if (mirrored) {
    // The same picture, its rows read backwards.
    return Cached({11, px, 1, 0}, [px] {
      return SpriteOf(px, px, "KipPeekLeft", static_cast<float>(px) / 2, [px] {
        // Painted into a canvas of its own, since mirroring in place would overwrite pixels still
        // to be read. At 128 pixels, column 0 takes column 127.
        const proc::Canvas from = DrawMascot(px, false, PeekPose());
        proc::Canvas c(from.w, from.h);
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            for (int k = 0; k < 4; ++k)
              c.px[(static_cast<size_t>(y) * c.w + x) * 4 + k] =
                  from.px[(static_cast<size_t>(y) * c.w + (c.w - 1 - x)) * 4 + k];
        return c;
      });
    });
  }
  return Cached({11, px, 0, 0}, [px] {
    return SpriteOf(px, px, "KipPeek", static_cast<float>(px) / 2, [px] { return DrawMascot(px, false, PeekPose()); });
  });
}

}  // namespace art
