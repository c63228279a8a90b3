/*
 * Paints the language flags and the settings panel's pictures from signed distance functions,
 * negative inside a shape and positive outside. Each public function clamps the size, looks in its
 * own static table under the clamped size, and hands over a painter for the case where no sprite
 * is there yet. The painters walk the pixels, turn each pixel centre into shape units, scale the
 * distance back to pixels and blend the resulting cover onto a canvas. In the shape functions
 * std::min joins parts, std::max intersects them, and subtracting a constant fattens and rounds
 * them. The tables hold weak pointers, so a sprite lives only as long as somebody outside them
 * keeps it.
 */
#include "art/Flags.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "art/Procedural.hpp"

namespace art {

namespace {

using sb::Color;
using sb::Vector2;

constexpr float kFlagWidth = 1.5f;  // flags stand 3 : 2, in units of their height
constexpr float kCorner = 0.09f;
constexpr float kMargin = 0.05f;  // room round the flag for its soft shadow

const Color kUnionBlue{0.04f, 0.2f, 0.55f, 1};
const Color kUnionRed{0.85f, 0.12f, 0.2f, 1};
const Color kSpainRed{0.8f, 0.1f, 0.14f, 1};
const Color kSpainGold{1.0f, 0.8f, 0.1f, 1};
const Color kFinlandBlue{0.05f, 0.25f, 0.6f, 1};
const Color kSnow{0.98f, 0.98f, 1.0f, 1};
const Color kSky{0.45f, 0.72f, 1.0f, 1};
const Color kLeaf{0.35f, 0.8f, 0.45f, 1};

// Distance from p to the infinite line through a and b.
float LineDistance(Vector2 p, Vector2 a, Vector2 b) {
  // The points a and b must differ, since a zero-length direction cannot be normalised. With d of
  // length one, the cross product below is the distance itself.
  const Vector2 d = glm::normalize(b - a);
  const Vector2 q = p - a;
  return std::abs(q.x * d.y - q.y * d.x);
}

// One layer of a flag: a colour and the signed distance of its shape (in flag units) at a point.
struct Layer {
  Color colour;
  // Distances are in flag heights, and DrawFlag multiplies them by its scale before taking the
  // cover. A plain function pointer is enough because the shapes carry no state.
  float (*shape)(Vector2);
};

float Everywhere(Vector2) { return -1; }
float UnionSaltireWhite(Vector2 p) {
  return std::min(LineDistance(p, {0, 0}, {kFlagWidth, 1}), LineDistance(p, {0, 1}, {kFlagWidth, 0})) - 0.1f;
}
float UnionSaltireRed(Vector2 p) {
  // The red of the diagonals lies off their middle, turning about the flag's centre as on the real flag.
  const Vector2 c{kFlagWidth / 2, 0.5f};
  const Vector2 q = p - c;
  const float up = LineDistance(p, {0, 0}, {kFlagWidth, 1});
  const float down = LineDistance(p, {0, 1}, {kFlagWidth, 0});
  // Which side of each diagonal the red takes in each quarter.
  const float sideUp = (q.x * 1 - q.y * kFlagWidth) * (q.x >= 0 ? 1.0f : -1.0f);
  const float sideDown = (q.x * 1 + q.y * kFlagWidth) * (q.x >= 0 ? -1.0f : 1.0f);
  const float stripe = 0.033f, offset = 0.033f;
  // On the chosen side the red runs from the diagonal itself out to 0.066, as abs(up - 0.033) -
  // 0.033 is negative just there. On the other side up + 1 is at least 1, which is well outside,
  // so nothing is painted.
  const float redUp = sideUp > 0 ? std::abs(up - offset) - stripe : up + 1;
  const float redDown = sideDown > 0 ? std::abs(down - offset) - stripe : down + 1;
  return std::min(redUp, redDown);
}
float UnionCrossWhite(Vector2 p) {
  // The distance to the nearer of the two centre lines, less half the arm's width. White reaches
  // 0.167 and the red cross 0.1, so a white border of 0.067 stays visible on each side of the red.
  return std::min(std::abs(p.x - kFlagWidth / 2), std::abs(p.y - 0.5f)) - 0.167f;
}
float UnionCrossRed(Vector2 p) { return std::min(std::abs(p.x - kFlagWidth / 2), std::abs(p.y - 0.5f)) - 0.1f; }
// Gold covers y from 0.25 to 0.75, half the height, leaving a quarter of red above and below.
float SpainGoldBand(Vector2 p) { return std::abs(p.y - 0.5f) - 0.25f; }
float FinlandCross(Vector2 p) { return std::min(std::abs(p.x - 0.59f), std::abs(p.y - 0.5f)) - 0.136f; }
float GlobeOcean(Vector2 p) { return proc::Circle(p, {kFlagWidth / 2, 0.5f}, 0.34f); }
float GlobeLand(Vector2 p) {
  const float globe = GlobeOcean(p);
  const float a = proc::Circle(p, {kFlagWidth / 2 - 0.12f, 0.6f}, 0.14f);
  const float b = proc::Circle(p, {kFlagWidth / 2 + 0.13f, 0.38f}, 0.12f);
  // The two land circles are joined, then cut to the ocean's circle, so land cannot spill onto the
  // sky if they are moved.
  return std::max(globe, std::min(a, b));
}

// Layers are listed from the bottom up, and later ones paint over earlier ones, so the order
// matters. The first must be the ground colour, because DrawFlag uses its colour without asking
// its shape. The list is never empty: a code that matches none of the three exactly, even "EN",
// gets the globe.
std::vector<Layer> LayersOf(std::string_view code) {
  if (code == "en")
    return {{kUnionBlue, Everywhere},
            {Color::white(), UnionSaltireWhite},
            {kUnionRed, UnionSaltireRed},
            {Color::white(), UnionCrossWhite},
            {kUnionRed, UnionCrossRed}};
  if (code == "es") return {{kSpainRed, Everywhere}, {kSpainGold, SpainGoldBand}};
  if (code == "fi") return {{kSnow, Everywhere}, {kFinlandBlue, FinlandCross}};
  return {{kSky, Everywhere}, {Color{0.2f, 0.5f, 0.95f, 1}, GlobeOcean}, {kLeaf, GlobeLand}};
}

constexpr float kTotalW = kFlagWidth + 2 * kMargin, kTotalH = 1 + 2 * kMargin;
// The height includes the shadow's margin: the whole picture is 1.6 by 1.1 flag units, so 256
// pixels wide gives 176 high. FlagSprite and DrawFlag both take the height from here, which keeps
// the sprite's size and the canvas in step.
int FlagHeight(int px) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(px) * kTotalH / kTotalW)));
}

proc::Canvas DrawFlag(std::string_view code, int px) {
  const float totalW = kTotalW;
  const int w = px;
  const int h = FlagHeight(px);
  const float s = static_cast<float>(w) / totalW;  // pixels per flag unit
  proc::Canvas c(w, h);
  const std::vector<Layer> layers = LayersOf(code);
  const Vector2 centre{kFlagWidth / 2, 0.5f}, half{kFlagWidth / 2, 0.5f};
  proc::InBands(w, h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        // Samples at the pixel's centre and takes off the margin, so that (0, 0) is the flag's own
        // corner. At 256 wide there are 160 pixels to a unit, and the first column lies at about
        // -0.047, in the margin.
        const Vector2 p{(static_cast<float>(x) + 0.5f) / s - kMargin, (static_cast<float>(y) + 0.5f) / s - kMargin};
        // The soft shadow below the flag.
        const float shadow =
            proc::Smooth(0.04f, -0.02f, proc::RoundedBox(p + Vector2{0, 0.025f}, centre, half, kCorner));
        // The shadow's box was sampled 0.025 higher than p, which makes the shadow fall that much
        // lower. It goes down first so that the flag covers it.
        c.Blend(x, y, {0.02f, 0.03f, 0.12f, 1}, shadow * 0.35f);
        const float outline = proc::RoundedBox(p, centre, half, kCorner);
        const float inside = proc::Cover(outline * s);
        // Outside the flag only the shadow remains, so the colour work is skipped.
        if (inside <= 0) continue;
        // The flag's own colours, each edge one pixel soft.
        Color col = layers.front().colour;
        for (size_t i = 1; i < layers.size(); ++i) {
          // Scaling by s turns flag units into pixels, so the edge is equally soft at every
          // picture size.
          const float cover = proc::Cover(layers[i].shape(p) * s);
          col = Color{proc::Mix(col.r, layers[i].colour.r, cover), proc::Mix(col.g, layers[i].colour.g, cover),
                      proc::Mix(col.b, layers[i].colour.b, cover), 1};
        }
        // A gentle light from the top left, as if the cloth caught the sun.
        const float light = 0.1f * (p.y - 0.5f) - 0.05f * (p.x / kFlagWidth - 0.5f);
        // The light adds 0.075 at the top left corner and takes away 0.075 at the bottom right.
        // The clamp keeps near-white and dark colours within 0..1.
        col = Color{std::clamp(col.r + light, 0.0f, 1.0f), std::clamp(col.g + light, 0.0f, 1.0f),
                    std::clamp(col.b + light, 0.0f, 1.0f), 1};
        // A thin light rim just inside the edge.
        const float rim = proc::Cover((std::abs(outline + 0.02f) - 0.012f) * s) * 0.45f;
        // The rim lies between 0.008 and 0.032 inside the edge and mixes in at most 45% white.
        col = Color{proc::Mix(col.r, 1, rim), proc::Mix(col.g, 1, rim), proc::Mix(col.b, 1, rim), 1};
        c.Blend(x, y, col, inside);
      }
  });
  // Must follow all blending, as it picks out the pixels still fully clear and makes them white,
  // so filtering does not drag a dark colour into the soft edge.
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

// ---- the settings icons, in the icon's own 0..1 square (y up) ----

float GearShape(Vector2 p) {
  const Vector2 q = p - Vector2{0.5f, 0.5f};
  const float r = glm::length(q);
  const float a = std::atan2(q.y, q.x);
  // Eight rounded teeth round a ring with a round hole.
  const float teeth = 0.3f + 0.07f * std::clamp(std::cos(a * 8) * 2.2f, -1.0f, 1.0f);
  // The outer radius swings between 0.23 and 0.37. Stretching the cosine by 2.2 and clamping it
  // flattens the tops and the gaps into teeth. The second term cuts the hole of radius 0.12.
  return std::max(r - teeth, 0.12f - r);
}
float CloseShape(Vector2 p) {
  return std::min(proc::Segment(p, {0.27f, 0.27f}, {0.73f, 0.73f}), proc::Segment(p, {0.27f, 0.73f}, {0.73f, 0.27f})) -
         0.085f;
}
float ArrowRightShape(Vector2 p) {
  // A plump rounded triangle pointing right.
  return proc::Polygon(p, {{0.33f, 0.2f}, {0.33f, 0.8f}, {0.76f, 0.5f}}) - 0.06f;
}
float SpeakerShape(Vector2 p) {
  const float body = std::min(proc::RoundedBox(p, {0.26f, 0.5f}, {0.08f, 0.11f}, 0.02f),
                              proc::Polygon(p, {{0.28f, 0.39f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.28f, 0.61f}}) - 0.02f);
  const Vector2 q = p - Vector2{0.5f, 0.5f};
  const float r = glm::length(q);
  // Adding 1 outside a wedge opening to the right pushes those points well out of the shape, so
  // the two rings below are left as short arcs.
  const float right = q.x > 0 && std::abs(q.y) < q.x * 1.1f ? 0.0f : 1.0f;
  const float wave1 = std::abs(r - 0.16f) - 0.035f + right;
  const float wave2 = std::abs(r - 0.3f) - 0.035f + right;
  return std::min({body, wave1, wave2});
}
float NoteShape(Vector2 p) {
  // Stretching y by 1.3 about the head's centre before measuring makes the circle a flat oval:
  // 0.11 to either side but about 0.085 up and down.
  const float head1 = proc::Circle({p.x, (p.y - 0.28f) * 1.3f + 0.28f}, {0.3f, 0.28f}, 0.11f);
  const float head2 = proc::Circle({p.x, (p.y - 0.22f) * 1.3f + 0.22f}, {0.7f, 0.22f}, 0.11f);
  const float stem1 = proc::RoundedBox(p, {0.385f, 0.53f}, {0.035f, 0.25f}, 0.01f);
  const float stem2 = proc::RoundedBox(p, {0.785f, 0.47f}, {0.035f, 0.25f}, 0.01f);
  const float beam = proc::Polygon(p, {{0.35f, 0.72f}, {0.82f, 0.66f}, {0.82f, 0.8f}, {0.35f, 0.86f}}) - 0.01f;
  return std::min({head1, head2, stem1, stem2, beam});
}
float BulbShape(Vector2 p) {
  const float glass = proc::Circle(p, {0.5f, 0.58f}, 0.25f);
  const float neck = proc::RoundedBox(p, {0.5f, 0.33f}, {0.11f, 0.08f}, 0.03f);
  const float base = proc::RoundedBox(p, {0.5f, 0.19f}, {0.09f, 0.05f}, 0.04f);
  return std::min({glass, neck, base});
}
float StarAt(Vector2 p, Vector2 c, float r) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 8; ++i) {
    const float a = (90.0f + static_cast<float>(i) * 45.0f) * sb::Mathf::Deg2Rad;
    // Eight corners alternate between the full radius and 0.3 of it, starting straight up, which
    // gives a star of four points.
    const float rr = i % 2 == 0 ? r : r * 0.3f;
    pts.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  return proc::Polygon(p, pts) - 0.01f;
}
float SparklesShape(Vector2 p) {
  return std::min({StarAt(p, {0.42f, 0.45f}, 0.3f), StarAt(p, {0.76f, 0.76f}, 0.15f), StarAt(p, {0.78f, 0.24f}, 0.11f)});
}
float BubbleShape(Vector2 p) {
  const float body = proc::RoundedBox(p, {0.5f, 0.56f}, {0.32f, 0.22f}, 0.12f);
  const float tail = proc::Polygon(p, {{0.3f, 0.38f}, {0.46f, 0.38f}, {0.26f, 0.16f}}) - 0.01f;
  // Three dots of talk, cut out.
  float dots = 1e9f;
  for (float x : {0.34f, 0.5f, 0.66f}) dots = std::min(dots, proc::Circle(p, {x, 0.56f}, 0.045f));
  // Negating the dots' distance turns them inside out, so the intersection removes them from the
  // bubble.
  return std::max(std::min(body, tail), -dots);
}

float ShapeOf(SettingsIcon icon, Vector2 p) {
  switch (icon) {
    case SettingsIcon::Gear: return GearShape(p);
    case SettingsIcon::Close: return CloseShape(p);
    // Mirrors the sampling point, not the shape: x = 0.24 reads the right arrow at 0.76, where its
    // tip is.
    case SettingsIcon::ArrowLeft: return ArrowRightShape({1.0f - p.x, p.y});
    case SettingsIcon::ArrowRight: return ArrowRightShape(p);
    case SettingsIcon::Speaker: return SpeakerShape(p);
    case SettingsIcon::Note: return NoteShape(p);
    case SettingsIcon::Bulb: return BulbShape(p);
    case SettingsIcon::Sparkles: return SparklesShape(p);
    case SettingsIcon::Bubble: return BubbleShape(p);
  }
  // Reached only for a value outside the enumeration; the huge distance counts as far outside
  // everywhere.
  return 1e9f;
}

// A white shape with a faint soft shadow below it, as the game's other icons.
proc::Canvas DrawShape(const std::function<float(Vector2)>& shape, int px, Color colour = Color::white()) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  // Distances are kept in pixels for the whole picture, since the shadow reads a different row
  // from the shape and would otherwise need a second evaluation.
  std::vector<float> dist(static_cast<size_t>(px) * px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      dist[static_cast<size_t>(y) * px + x] =
          shape({(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s}) * s;
  // At 256 pixels the shadow drops 6 and its distance is divided by 5.12 to soften it. At 16 the
  // lower limits apply: a drop of 1 and a divisor of 1.5.
  const int drop = std::max(1, static_cast<int>(0.025f * s));
  const float blur = std::max(1.5f, 0.02f * s);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      // The shadow at a pixel comes from the shape a few rows higher. The limit keeps the index
      // inside the array for the topmost rows.
      const int above = std::min(px - 1, y + drop);
      c.Blend(x, y, {0.05f, 0.08f, 0.2f, 1}, proc::Cover(dist[static_cast<size_t>(above) * px + x] / blur) * 0.28f);
      c.Blend(x, y, colour, proc::Cover(dist[static_cast<size_t>(y) * px + x]));
    }
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

proc::Canvas DrawBox(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      const float outer = proc::RoundedBox(p, {0.5f, 0.5f}, {0.42f, 0.42f}, 0.14f);
      c.Blend(x, y, {0.02f, 0.03f, 0.12f, 1}, proc::Smooth(0.05f, -0.02f, outer + 0.0f) * 0.3f);
      // A light rim and a soft, slightly sunken face.
      c.Blend(x, y, {0.82f, 0.86f, 1.0f, 1}, proc::Cover(outer * s));
      // The face sits 0.01 below the box's centre, so the rim is 0.08 thick at the top and 0.06 at
      // the bottom.
      const float face = proc::RoundedBox(p, {0.5f, 0.49f}, {0.35f, 0.35f}, 0.1f);
      const float t = std::clamp(p.y, 0.0f, 1.0f);
      // The face is white at the bottom and darkens towards the top, with blue held at full, so
      // the shade is slightly cool.
      const float g = proc::Mix(1.0f, 0.9f, t);
      c.Blend(x, y, {g, g, 1.0f, 1}, proc::Cover(face * s));
    }
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
  return c;
}

float TickShape(Vector2 p) {
  // Both strokes share the corner at (0.42, 0.3), so they join without a gap.
  return std::min(proc::Segment(p, {0.22f, 0.52f}, {0.42f, 0.3f}), proc::Segment(p, {0.42f, 0.3f}, {0.8f, 0.76f})) -
         0.085f;
}

int Clamp(int px, int lo) { return std::clamp(px, lo, 1024); }

}  // namespace

std::shared_ptr<sb::Sprite> FlagSprite(std::string_view code, int px) {
  // Clamping comes before the table key is built, so all requests below 32 share one sprite, as do
  // all those above 1024.
  px = Clamp(px, 32);
  static std::map<std::pair<std::string, int>, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, std::pair{std::string(code), px}, [&] {
    return proc::PaintedSprite(px, FlagHeight(px), "Flag_" + std::string(code),
                               [code = std::string(code), px] { return DrawFlag(code, px); });
  });
}

std::shared_ptr<sb::Sprite> SettingsIconSprite(SettingsIcon icon, int px) {
  px = Clamp(px, 16);
  static std::map<std::pair<int, int>, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, std::pair{static_cast<int>(icon), px}, [&] {
    // The icon and size are captured by value, so the painter does not depend on this call's
    // variables.
    return proc::PaintedSprite(px, px, "SettingsIcon" + std::to_string(static_cast<int>(icon)),
                               [icon, px] { return DrawShape([icon](Vector2 p) { return ShapeOf(icon, p); }, px); });
  });
}

std::shared_ptr<sb::Sprite> ToggleBoxSprite(int px) {
  px = Clamp(px, 16);
  // The table belongs to this function alone, so the size is enough of a key.
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px, [&] { return proc::PaintedSprite(px, px, "ToggleBox", [px] { return DrawBox(px); }); });
}

std::shared_ptr<sb::Sprite> ToggleCheckSprite(int px) {
  px = Clamp(px, 16);
  static std::map<int, std::weak_ptr<sb::Sprite>> made;
  return proc::Shared(made, px, [&] {
    return proc::PaintedSprite(px, px, "ToggleCheck", [px] {
      // The tick is painted in its own green, unlike the settings icons, which use the default
      // white.
      return DrawShape(TickShape, px, Color{0.2f, 0.72f, 0.3f, 1});
    });
  });
}

}  // namespace art
