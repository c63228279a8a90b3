/*
 * Paints block pictures from formulas: a pattern shades a canvas directly, while a surface is a
 * height field from which the relief pixels and a grey detail canvas are both derived. Two tables
 * tie names to painters, and a position in a table is the style number that the public lists and
 * BlockFace use, so reordering a table changes what a number picks. The lists are function statics
 * built on the first call, and their textures hold a painter to run later rather than finished
 * pixels. BlockFace bakes a pattern and a surface into one picture through PaintFace and shares
 * results through a short most-recent-first list.
 */
#include "art/BlockStyles.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <list>

#include "art/Procedural.hpp"

namespace art {

namespace {

using proc::Fbm;
using proc::Hash;
using proc::Mix;
using proc::Noise;
using proc::Smooth;
using sb::Color;
using sb::Vector2;

// One full turn in radians: a sine of u times a whole number times this repeats exactly across the
// picture, so its opposite edges meet.
constexpr float kTau = 6.2831853f;

// How dark a pattern gets at most: the face stays light so the chosen colour reads, the pattern shows softly.
constexpr float kPatternShade = 0.78f;

Color Grey(float v) { return {v, v, v, 1}; }

// The two nearest of the jittered points of an n x n grid that wraps (distances in cell units).
struct Nearest {
  // f1 is the distance to the nearest point and f2 to the runner-up; the cell is that of the
  // nearest, already wrapped into 0 to n - 1.
  float f1, f2;
  int cellX, cellY;
};
Nearest Worley(float u, float v, int n, uint32_t seed) {
  const float x = u * static_cast<float>(n), y = v * static_cast<float>(n);
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Nearest r{1e9f, 1e9f, 0, 0};
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      // The hash takes the wrapped cell but the position keeps the unwrapped one. With n = 4, cell
      // -1 borrows the jitter of cell 3 yet lies left of cell 0, so shapes continue over the edge.
      // The double modulo is needed because % keeps the sign of a negative number.
      const int wx = ((gx % n) + n) % n, wy = ((gy % n) + n) % n;
      const float px = static_cast<float>(gx) + 0.15f + 0.7f * Hash(wx, wy, seed);
      const float py = static_cast<float>(gy) + 0.15f + 0.7f * Hash(wx, wy, seed + 17);
      const float d = std::hypot(x - px, y - py);
      if (d < r.f1) {
        // The old nearest must move to second place before it is overwritten, or f2 would lose it.
        r.f2 = r.f1;
        r.f1 = d;
        r.cellX = wx;
        r.cellY = wy;
      } else if (d < r.f2) {
        r.f2 = d;
      }
    }
  return r;
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, float turnDegrees) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting at the top, alternate between the outer and inner
    // radius to give five tips.
    const float a = (90.0f + turnDegrees + static_cast<float>(i) * 36.0f) * sb::Mathf::Deg2Rad;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// A heart, its point downwards, centred at c with half-width s (signed distance in the same units).
float Heart(Vector2 p, Vector2 c, float s) {
  Vector2 q = (p - c) / s;
  // Folding x onto its positive side lets a single circle serve as both lobes; the result is
  // scaled by s again at the end because q is in units of the half-width.
  q.x = std::fabs(q.x);
  q.y = -q.y + 0.15f;  // the lobes up, the point down
  // Two circles and a triangle joined smoothly.
  const float lobe = proc::Circle(q, {0.45f, -0.25f}, 0.5f);
  const float body = proc::Polygon(q, {{0.0f, -0.55f}, {0.9f, -0.05f}, {0.0f, 0.95f}, {-0.9f, -0.05f}});
  return std::min(lobe, body) * s;
}

proc::Canvas Paint(float (*shade)(float, float)) {
  proc::Canvas c(kStylePictureSize, kStylePictureSize);
  c.Fill([&](float u, float v) { return Grey(shade(u, v)); });
  return c;
}

// A face that is a touch lighter in the middle, with a faint mottle: the plain block.
float SoftFace(float u, float v) {
  const float du = u - 0.5f, dv = v - 0.5f;
  // The squared distance times four is 1 at the middle of an edge and 2 at a corner, so the face
  // falls by 0.06 and 0.12 there before the mottle.
  const float centre = 1.0f - 0.06f * (du * du + dv * dv) * 4.0f;
  return std::min(1.0f, centre - 0.03f * Fbm(u * 4, v * 4, 4, 3, 3) + 0.015f);
}

// The distance to the nearest dot of rows `perRow` across, every other row shifted by half a step.
float NearestInOffsetRows(float u, float v, float perRow) {
  float d = 1e9f;
  // Only the rows just below and above v can hold the nearest dot: in steps, it is at most half a
  // row and half a column away, about 0.71, while any other row is at least one step off.
  const int row = static_cast<int>(std::floor(v * perRow));
  for (int j = row; j <= row + 1; ++j) {
    const float shift = (j % 2 ? 0.5f : 0.0f) + 0.5f;
    const float cy = static_cast<float>(j) / perRow;
    const float i = std::round(u * perRow - shift);
    const float cx = (i + shift) / perRow;
    d = std::min({d, std::hypot(u - cx, v - cy), std::hypot(u - cx - 1 / perRow, v - cy),
                  std::hypot(u - cx + 1 / perRow, v - cy)});
  }
  return d;
}

float Dots(float u, float v) {
  // The radius of 0.085 is a fraction of the picture, about 11 of 128 pixels; the scaling on the
  // next line hands Cover a distance in pixels, as the shape painters do.
  const float d = NearestInOffsetRows(u, v, 3) - 0.085f;
  return Mix(1.0f, kPatternShade, proc::Cover(d * kStylePictureSize));
}

float Stripes(float u, float v) {
  const float s = std::sin((u + v) * kTau * 3.0f);
  return Mix(1.0f, kPatternShade + 0.04f, Smooth(-0.15f, 0.15f, s));
}

// Shapes laid over a plain face, each painted only within its own box.
struct Shape {
  // Position and size are fractions of the picture and turn is in degrees; size is the outer
  // radius of a star or the half-width of a heart.
  float x, y, size, turn;
};
proc::Canvas PaintShapes(const std::vector<Shape>& shapes, float shade, float (*distance)(Vector2 p, const Shape& s)) {
  proc::Canvas c(kStylePictureSize, kStylePictureSize);
  c.Fill([](float, float) { return Grey(1.0f); });
  const float n = static_cast<float>(kStylePictureSize);
  for (const Shape& s : shapes) {
    // The three spare pixels leave room for the star's 1.5 pixel swelling, the soft edge and the
    // fractions lost in the casts; a tighter box would cut shapes off straight.
    const int r = static_cast<int>(s.size * n) + 3;
    const int cx = static_cast<int>(s.x * n), cy = static_cast<int>(s.y * n);
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        c.Blend(x, y, Grey(shade),
                proc::Cover(distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, s)));
  }
  return c;
}

float StarDistance(Vector2 p, const Shape& s) {
  const float n = static_cast<float>(kStylePictureSize), r = s.size * n;
  // Taking 1.5 off the signed distance grows the star by that many pixels and rounds its sharp
  // tips.
  return proc::Polygon(p, StarPoints({s.x * n, s.y * n}, r, r * 0.45f, s.turn)) - 1.5f;
}

float HeartDistance(Vector2 p, const Shape& s) {
  const float n = static_cast<float>(kStylePictureSize);
  // Heart works in fractions here, so its distance is multiplied back to pixels. The turn is not
  // used.
  return Heart(p / n, {s.x, s.y}, s.size) * n;
}

proc::Canvas Stars() {
  return PaintShapes({{0.24f, 0.72f, 0.16f, 8},
                      {0.73f, 0.78f, 0.11f, -12},
                      {0.55f, 0.40f, 0.19f, 0},
                      {0.18f, 0.22f, 0.10f, 20},
                      {0.86f, 0.16f, 0.09f, -5}},
                     kPatternShade - 0.04f, StarDistance);
}

proc::Canvas Hearts() {
  return PaintShapes({{0.27f, 0.70f, 0.15f, 0}, {0.72f, 0.66f, 0.12f, 0}, {0.50f, 0.26f, 0.17f, 0}},
                     kPatternShade - 0.02f, HeartDistance);
}

float Checks(float u, float v) {
  const float a = std::sin(u * kTau * 2.0f), b = std::sin(v * kTau * 2.0f);
  // The product is positive where both sines have the same sign, which gives a four by four board
  // of 32 pixel squares; the range around zero softens their borders.
  return Mix(1.0f, kPatternShade + 0.06f, Smooth(-0.2f, 0.2f, a * b));
}

float Wood(float u, float v) {
  // The noise shifts the phase of the rings, which bends otherwise straight bands; the grain below
  // varies four times as fast along v as along u.
  const float warp = Fbm(u * 2, v * 2, 2, 41, 3);
  const float rings = std::sin((u * 5.0f + warp * 2.2f) * kTau);
  const float grain = Fbm(u * 8, v * 32, 8, 42, 2);
  return Mix(0.99f, kPatternShade + 0.02f, Smooth(-0.3f, 1.0f, rings) * 0.8f + grain * 0.2f);
}

float Marble(float u, float v) {
  const float n = Fbm(u * 3, v * 3, 3, 51, 4);
  // The absolute sine touches zero on thin lines, and only values under 0.35 are darkened, so
  // veins stay narrow on a light ground.
  const float vein = std::fabs(std::sin((u * 1.5f + v * 2.0f + n * 2.5f) * kTau * 0.5f));
  return Mix(kPatternShade, 1.0f, Smooth(0.0f, 0.35f, vein));
}

float Waves(float u, float v) {
  // Four bands along v, each pushed up and down by 0.08 of a band, which is 0.02 of the picture or
  // about 2.6 pixels. The high thresholds below keep the dark bands thinner than the light ones.
  const float w = std::sin((v * 4.0f + 0.08f * std::sin(u * kTau * 2.0f)) * kTau);
  return Mix(1.0f, kPatternShade + 0.03f, Smooth(0.2f, 0.7f, w));
}

// Little specks of colour, each a bright pastel that the block's own colour tints.
proc::Canvas Confetti() {
  static const Color pastel[] = {{1.0f, 0.72f, 0.72f, 1},
                                 {0.72f, 0.86f, 1.0f, 1},
                                 {1.0f, 0.95f, 0.65f, 1},
                                 {0.75f, 1.0f, 0.78f, 1},
                                 {0.92f, 0.76f, 1.0f, 1}};
  proc::Canvas c(kStylePictureSize, kStylePictureSize);
  c.Fill([](float u, float v) { return Grey(SoftFace(u, v)); });
  for (int k = 0; k < 26; ++k) {
    const float cx = Hash(k, 1, 61) * kStylePictureSize, cy = Hash(k, 2, 61) * kStylePictureSize;
    // This is half the speck's length. With a hash between 0 and 1 it stays under 7 pixels, and
    // the 2.2 pixel radius makes 9.2, so the box of 10 each way holds the whole speck.
    const float len = 3.0f + 4.0f * Hash(k, 3, 61), turn = Hash(k, 4, 61) * kTau;
    const Vector2 a{cx - std::cos(turn) * len, cy - std::sin(turn) * len};
    const Vector2 b{cx + std::cos(turn) * len, cy + std::sin(turn) * len};
    const Color col = pastel[k % 5];
    for (int y = static_cast<int>(cy - 10); y <= static_cast<int>(cy + 10); ++y)
      for (int x = static_cast<int>(cx - 10); x <= static_cast<int>(cx + 10); ++x) {
        const float d = proc::Segment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, b) - 2.2f;
        c.Blend(x, y, col, proc::Cover(d));
      }
  }
  return c;
}

// ---- surfaces: a height field, from which both the normal map and the detail texture come ----

float SmoothHeight(float, float) { return 0.5f; }

float Pebbles(float u, float v) {
  const Nearest n = Worley(u, v, 4, 71);
  const float gap = n.f2 - n.f1;  // 0 on the seams between pebbles
  // Each pebble gets its own height from its wrapped cell, so one cut by the picture's edge is
  // equally high on both sides.
  return Smooth(0.0f, 0.35f, gap) * (0.8f + 0.2f * Hash(n.cellX, n.cellY, 72));
}

float Ridges(float u, float) { return 0.5f + 0.5f * std::cos(u * kTau * 5.0f); }

float Bricks(float u, float v) {
  const float rows = 4, cols = 2;
  const float y = v * rows;
  const int row = static_cast<int>(std::floor(y));
  // Odd rows move by half a brick so that the upright joints do not line up from row to row.
  const float x = u * cols + (row % 2 ? 0.5f : 0.0f);
  const float fy = y - std::floor(y), fx = x - std::floor(x);
  // A brick is half the picture wide and a quarter tall, so doubling the x distances puts them in
  // row heights and makes upright and level joints equally thick.
  const float edge = std::min({fy, 1 - fy, (fx)*2.0f, (1 - fx) * 2.0f});  // mortar where this is small
  return Smooth(0.0f, 0.12f, edge);
}

float Dimples(float u, float v) {
  const float d = NearestInOffsetRows(u, v, 4);
  const float r = 0.09f;
  // A round bowl: height 0.2 at the centre, rising to 1 at the rim. The radius of 0.09 is under
  // half the 0.25 spacing, so bowls stay apart. The max guards the square root against rounding
  // below zero.
  return d >= r ? 1.0f : 1.0f - std::sqrt(std::max(0.0f, 1 - (d / r) * (d / r))) * 0.8f;
}

float Scales(float u, float v) {
  // Rows of round scales, each row overlapping the one below it.
  const float rows = 4, cols = 4, r = 0.62f / cols;
  const int row = static_cast<int>(std::floor(v * rows));
  float best = 0;
  for (int j = row - 1; j <= row + 1; ++j) {
    const float cy = static_cast<float>(j) / rows;
    // Row -1 gives -1 from the modulo, which still counts as odd, so rows below the picture keep
    // the alternation.
    const float shift = j % 2 ? 0.5f : 0.0f;
    const int col = static_cast<int>(std::floor(u * cols - shift));
    for (int i = col - 1; i <= col + 2; ++i) {
      const float cx = (static_cast<float>(i) + shift) / cols;
      const float d = std::hypot(u - cx, (v - cy) * 1.2f) / r;
      // Each scale is a dome, weighted from about 0.6 near its lower end towards 1 at its upper
      // end; where scales overlap, the higher one wins.
      if (d < 1 && v >= cy - r) best = std::max(best, (1 - d * d) * (0.6f + 0.4f * (v - cy + r) / (2 * r)));
    }
  }
  return best;
}

float Quilted(float u, float v) {
  const float n = 3;
  const float fx = u * n - std::floor(u * n), fy = v * n - std::floor(v * n);
  const float px = std::sin(fx * sb::Mathf::PI), py = std::sin(fy * sb::Mathf::PI);
  // The product is zero on the seams and 1 in the middle of a pad, and the root makes the sides
  // rise steeply. The max matters because the sine of a float near pi can fall just below zero.
  return std::sqrt(std::max(0.0f, px * py));
}

float Hammered(float u, float v) {
  const Nearest n = Worley(u, v, 6, 81);
  return 1.0f - std::min(1.0f, n.f1 * n.f1) * 0.9f + 0.1f * Fbm(u * 8, v * 8, 8, 82, 2);
}

// The height function takes u and v as fractions of the picture. A strength of 0 means no relief
// at all: no detail shading and no slope shading in PaintFace.
struct Surface {
  const char* name;
  float (*height)(float, float);
  float strength;
};
// Entry 0 must stay the flat one, since BlockFace treats surface 0 as having nothing to paint in.
const Surface kSurfaces[] = {
    {"Smooth", SmoothHeight, 0.0f}, {"Pebbles", Pebbles, 0.05f},   {"Ridges", Ridges, 0.035f},
    {"Bricks", Bricks, 0.04f},      {"Dimples", Dimples, 0.05f},   {"Scales", Scales, 0.04f},
    {"Quilted", Quilted, 0.045f},   {"Hammered", Hammered, 0.05f},
};

// The detail picture of a surface: neutral grey (which leaves the colour as it is) on the high parts, a little
// darker in the hollows, so the surface reads even where the light is flat.
proc::Canvas DetailFromHeights(const Surface& s, const std::vector<float>& h) {
  proc::Canvas c(kStylePictureSize, kStylePictureSize);
  const float depth = s.strength > 0 ? 0.14f : 0.0f;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // Height 1 gives 0.5, and height 0 gives 0.43, which PaintFace doubles to a factor of 0.86.
      // With no strength it is 0.5 everywhere, a factor of 1.
      const float g = 0.5f * (1.0f - depth + depth * h[static_cast<size_t>(y) * c.w + x]);
      float* p = c.at(x, y);
      p[0] = p[1] = p[2] = g;
      p[3] = 1;
    }
  return c;
}

struct Pattern {
  const char* name;
  proc::Canvas (*make)();
};
const Pattern kPatterns[] = {
    {"Soft", [] { return Paint(SoftFace); }},   {"Dots", [] { return Paint(Dots); }},
    {"Stripes", [] { return Paint(Stripes); }}, {"Stars", Stars},
    {"Checks", [] { return Paint(Checks); }},   {"Wood", [] { return Paint(Wood); }},
    {"Marble", [] { return Paint(Marble); }},   {"Hearts", Hearts},
    {"Waves", [] { return Paint(Waves); }},     {"Confetti", Confetti},
};

struct SurfacePixels {
  std::vector<uint8_t> normal;
  proc::Canvas detail{1, 1};
};
// Samples the heights at pixel centres and derives both pictures from them. The normal and the
// detail texture each call this on their own and keep just their half.
SurfacePixels PaintSurface(const Surface& s) {
  const int n = kStylePictureSize;
  std::vector<float> h(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      h[static_cast<size_t>(y) * n + x] = s.height((static_cast<float>(x) + 0.5f) / static_cast<float>(n),
                                                   (static_cast<float>(y) + 0.5f) / static_cast<float>(n));
  return {proc::NormalPixelsFromHeights(n, h, s.strength), DetailFromHeights(s, h)};
}

// Both pictures of every surface, each painted from the surface's height field when it is first drawn.
struct SurfacePictures {
  // Filled in step, so one index means the same surface in both.
  std::vector<std::shared_ptr<sb::Texture>> normals, details;
};
const SurfacePictures& Surfaces() {
  static const SurfacePictures pictures = [] {
    SurfacePictures out;
    const int n = kStylePictureSize;
    for (size_t i = 0; i < std::size(kSurfaces); ++i) {
      // The index is captured by value because the painter runs after this loop has ended; the
      // table it reads lives as long as the program.
      auto normal = sb::Texture::Painted(n, n, [i] { return PaintSurface(kSurfaces[i]).normal; });
      normal->name = kSurfaces[i].name;
      normal->wrapMode = sb::TextureWrapMode::Clamp;
      out.normals.push_back(std::move(normal));
      out.details.push_back(proc::PaintedTexture(n, n, std::string(kSurfaces[i].name) + "Detail", true,
                                                 [i] { return PaintSurface(kSurfaces[i]).detail; }));
    }
    return out;
  }();
  return pictures;
}

}  // namespace

const std::vector<std::shared_ptr<sb::Texture>>& BlockTextures() {
  static const std::vector<std::shared_ptr<sb::Texture>> list = [] {
    // Painted when first drawn: a run shows only the patterns its blocks and the store wear.
    std::vector<std::shared_ptr<sb::Texture>> out;
    for (const Pattern& p : kPatterns)
      out.push_back(proc::PaintedTexture(kStylePictureSize, kStylePictureSize, p.name, false, p.make));
    return out;
  }();
  return list;
}

namespace {
// A pattern with a surface's relief and grain painted into it.
proc::Canvas PaintFace(int texture, int surface) {
  // Both numbers index the tables unchecked, so callers must pass valid ones, as BlockFace does
  // after its range tests.
  const Surface& sf = kSurfaces[surface];
  const int n = kStylePictureSize;
  std::vector<float> h(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      h[static_cast<size_t>(y) * n + x] =
          sf.height((static_cast<float>(x) + 0.5f) / static_cast<float>(n), (static_cast<float>(y) + 0.5f) / static_cast<float>(n));
  proc::Canvas c = kPatterns[texture].make();
  const proc::Canvas detail = DetailFromHeights(sf, h);
  // Neighbours wrap round the edges, so border pixels also have a slope to shade.
  auto height = [&](int x, int y) { return h[static_cast<size_t>(((y % n) + n) % n) * n + ((x % n) + n) % n]; };
  // The slope towards the light (upper left), over two pixels, as a gentle shade about 1.
  const float gain = sf.strength * static_cast<float>(n) * 0.9f;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float slope = height(x + 1, y - 1) - height(x - 1, y + 1);
      // For a strength of 0.05 the gain is 0.05 * 128 * 0.9 = 5.76, so a height difference of 0.03
      // shifts the shade by about 0.17. The clamp stops steep seams from turning black or glaring.
      const float shade = std::clamp(1.0f - slope * gain, 0.72f, 1.18f);
      const float d = 2 * const_cast<proc::Canvas&>(detail).at(x, y)[0];
      float* p = c.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = std::clamp(p[k] * d * shade, 0.0f, 1.0f);
    }
  return c;
}
}  // namespace

std::shared_ptr<sb::Texture> BlockFace(int texture, int surface) {
  const int patterns = static_cast<int>(std::size(kPatterns)), surfaces = static_cast<int>(std::size(kSurfaces));
  // An unknown texture falls back to the plain one, and an unknown or smooth surface to the shared
  // pattern itself, which needs no entry in the list below.
  if (texture < 0 || texture >= patterns) texture = 0;
  if (surface <= 0 || surface >= surfaces) return BlockTextures()[static_cast<size_t>(texture)];
  struct Entry {
    int texture, surface;
    std::shared_ptr<sb::Texture> face;
  };
  // Shared by all calls and without a lock, so calls must not overlap between threads.
  static std::list<Entry> recent;  // the latest first
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->texture == texture && it->surface == surface) {
      // Moves the found entry to the front without copying it, which keeps the list in order of
      // use so that the tail is the one to drop.
      recent.splice(recent.begin(), recent, it);
      return recent.front().face;
    }
  const int n = kStylePictureSize;
  auto face = proc::PaintedTexture(n, n, std::string(kPatterns[texture].name) + kSurfaces[surface].name, false,
                                   [texture, surface] { return PaintFace(texture, surface); });
  recent.push_front({texture, surface, face});
  // Dropping an entry only releases the list's share: a block still holding the face keeps it, but
  // the next request for that pair makes a new texture.
  if (recent.size() > 16) recent.pop_back();
  return face;
}

const std::vector<std::shared_ptr<sb::Texture>>& SurfaceNormalMaps() { return Surfaces().normals; }
const std::vector<std::shared_ptr<sb::Texture>>& SurfaceDetailTextures() { return Surfaces().details; }

// Read from the same table as BlockTextures, so a name and its texture share an index.
const std::vector<std::string>& BlockTextureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Pattern& p : kPatterns) out.emplace_back(p.name);
    return out;
  }();
  return names;
}

const std::vector<std::string>& SurfaceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Surface& s : kSurfaces) out.emplace_back(s.name);
    return out;
  }();
  return names;
}

}  // namespace art
