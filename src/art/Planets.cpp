/*
 * Paints the planets, path markers, line, ship and collectibles from signed distances in a unit
 * square whose y runs upward, negative meaning inside. For a planet, a table entry feeds a surface
 * painter that colours points on a sphere; the pixel loop lights that colour and adds glow, ring
 * and moon, and the result becomes a texture. The other pictures go through a shared sprite cache.
 * Both caches hold weak pointers behind one lock, and painting is put off, so painters must own
 * what they capture. World numbers and places in the scene's list differ, and one mapping converts
 * both ways.
 */
#include "art/Planets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "art/Icons.hpp"
#include "art/Procedural.hpp"
#include "art/panels/PanelArt.hpp"

namespace art {

namespace {

using sb::Color;
using sb::Vector2;
using sb::Vector3;
constexpr float kPi = sb::Mathf::PI;

// `t` is clamped, so callers may pass a plain ramp such as (p.y - 0.2) / 0.6 that runs past both
// ends. Alpha is mixed along with the colour.
Color Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

int ClampSize(int px) { return std::clamp(px, 16, 2048); }

// Clear pixels keep a white colour, so a soft edge never darkens when the picture is filtered.
void WhitenClear(proc::Canvas& c) {
  for (size_t i = 0; i < c.px.size(); i += 4)
    if (c.px[i + 3] == 0) c.px[i] = c.px[i + 1] = c.px[i + 2] = 1;
}
// A `px` square picture painted when it is first drawn.
template <class Paint>
std::shared_ptr<sb::Sprite> SpriteOf(int px, const std::string& name, Paint paint) {
  // The painter is moved into the closure because it runs later, when the caller's locals are
  // gone. Whatever `paint` captures must therefore be held by value.
  auto sprite = proc::PaintedSprite(
      px, px, name,
      [paint = std::move(paint)] {
        proc::Canvas c = paint();
        WhitenClear(c);
        return c;
      },
      {0.5f, 0.5f}, static_cast<float>(px) / 2);
  sprite->name = name;
  return sprite;
}

// An estimate of the distance, exact at the edge itself, where it is 0. With radii 0.17 and 0.33,
// a point 0.33 beyond the tip of the long axis gives (2 - 1) * 0.17 = 0.17, so soft steps look
// wider along the long axis than along the short one.
float Ellipse(Vector2 p, Vector2 c, Vector2 r) {
  const Vector2 q = (p - c) / r;
  return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}

// ---------------------------------------------------------------- planets

enum class Surface { Continents, Bands, Craters, Spots, Dunes, Islands };

// The surface kind decides what the colours mean: `base` is the sea or plain ground, `second` the
// land, broad band, crater bowl, spot or beach, and `third` the thin band, crater rim or the green
// inside an island.
struct Planet {
  const char* name;
  Surface surface;
  Color base, second, third;
  bool ring = false;
  Color ringColour{};
  bool moon = false;
  bool caps = false;
  bool clouds = false;
  bool bigSpot = false;  // one large oval storm
  bool sprinkles = false;
  Color glow{0.6f, 0.8f, 1.0f, 1};
  // Feeds the noise and the placing of dots, so the same seed gives the same planet again.
  uint32_t seed = 1;
};

// In the order of the worlds, as the child meets them.
const std::array<Planet, kPlanetCount>& Planets() {
  // Built once and kept for the whole run, which lets a SurfacePainter hold a plain reference to
  // an entry.
  static const std::array<Planet, kPlanetCount> p = [] {
    std::array<Planet, kPlanetCount> a{};
    // The braces fill the first five members; the others keep their defaults until set below. The
    // index is the world number, so moving an entry changes which world has that planet.
    a[0] = {"PlanetHome", Surface::Continents, {0.2f, 0.52f, 0.98f, 1}, {0.36f, 0.82f, 0.4f, 1}, {1, 1, 1, 1}};
    a[0].caps = a[0].clouds = true;
    a[0].seed = 3;
    a[1] = {"PlanetCandy", Surface::Bands, {1.0f, 0.56f, 0.76f, 1}, {1.0f, 0.9f, 0.86f, 1}, {0.98f, 0.4f, 0.62f, 1}};
    a[1].sprinkles = true;
    a[1].glow = {1.0f, 0.7f, 0.85f, 1};
    a[1].seed = 5;
    a[2] = {"PlanetRing", Surface::Bands, {1.0f, 0.76f, 0.34f, 1}, {0.96f, 0.6f, 0.28f, 1}, {1.0f, 0.9f, 0.6f, 1}};
    a[2].ring = true;
    a[2].ringColour = {0.72f, 0.62f, 1.0f, 1};
    a[2].glow = {1.0f, 0.85f, 0.5f, 1};
    a[3] = {"PlanetCraters", Surface::Craters, {0.74f, 0.68f, 0.94f, 1}, {0.56f, 0.5f, 0.8f, 1}, {0.88f, 0.85f, 1, 1}};
    a[3].glow = {0.8f, 0.75f, 1.0f, 1};
    a[3].seed = 11;
    a[4] = {"PlanetJungle", Surface::Continents, {0.2f, 0.62f, 0.36f, 1}, {0.6f, 0.9f, 0.35f, 1}, {1, 1, 1, 1}};
    a[4].moon = a[4].clouds = true;
    a[4].glow = {0.6f, 1.0f, 0.6f, 1};
    a[4].seed = 17;
    a[5] = {"PlanetIce", Surface::Continents, {0.55f, 0.82f, 1.0f, 1}, {0.94f, 0.98f, 1.0f, 1}, {1, 1, 1, 1}};
    a[5].caps = true;
    a[5].glow = {0.75f, 0.92f, 1.0f, 1};
    a[5].seed = 23;
    a[6] = {"PlanetGiant", Surface::Bands, {0.95f, 0.62f, 0.38f, 1}, {1.0f, 0.88f, 0.7f, 1}, {0.78f, 0.45f, 0.3f, 1}};
    a[6].bigSpot = true;
    a[6].glow = {1.0f, 0.75f, 0.55f, 1};
    a[6].seed = 29;
    a[7] = {"PlanetEmber", Surface::Spots, {0.98f, 0.45f, 0.3f, 1}, {1.0f, 0.86f, 0.32f, 1}, {1.0f, 0.65f, 0.3f, 1}};
    a[7].glow = {1.0f, 0.6f, 0.35f, 1};
    a[7].seed = 31;
    a[8] = {"PlanetDunes", Surface::Dunes, {1.0f, 0.82f, 0.46f, 1}, {0.92f, 0.62f, 0.32f, 1}, {1, 0.92f, 0.7f, 1}};
    a[8].moon = true;
    a[8].glow = {1.0f, 0.9f, 0.6f, 1};
    a[8].seed = 37;
    a[9] = {"PlanetIslands", Surface::Islands, {0.16f, 0.74f, 0.78f, 1}, {1.0f, 0.9f, 0.6f, 1}, {0.4f, 0.85f, 0.4f, 1}};
    a[9].clouds = true;
    a[9].glow = {0.5f, 1.0f, 0.95f, 1};
    a[9].seed = 41;
    a[10] = {"PlanetBerry", Surface::Spots, {0.58f, 0.36f, 0.9f, 1}, {1.0f, 0.58f, 0.85f, 1}, {0.8f, 0.6f, 1, 1}};
    a[10].ring = true;
    a[10].ringColour = {0.5f, 0.95f, 1.0f, 1};
    a[10].glow = {0.85f, 0.6f, 1.0f, 1};
    a[10].seed = 43;
    return a;
  }();
  return p;
}

// Points spread over the sphere, the same on every machine.
std::vector<std::pair<Vector3, float>> Dots(uint32_t seed, int count, float rMin, float rMax) {
  std::vector<std::pair<Vector3, float>> out;
  for (int i = 0; i < count; ++i) {
    // The second argument picks a separate hash for angle, height and size, so the three do not
    // move together for one dot. An even spread of height and angle covers a sphere evenly by
    // area.
    const float a = proc::Hash(i, 1, seed) * 2 * kPi;
    const float y = proc::Hash(i, 2, seed) * 1.7f - 0.85f;
    // The radius of the level circle at height y, which keeps the point at length 1: y 0.6 gives
    // 0.8. The max keeps a negative number out of the square root.
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    out.push_back({{std::cos(a) * r, y, std::sin(a) * r}, proc::Mix(rMin, rMax, proc::Hash(i, 3, seed))});
  }
  return out;
}

// The colour of the planet's ground where the surface faces `n` (in the planet's own turn).
struct SurfacePainter {
  // Only a reference: the planet must outlive the painter.
  const Planet& pl;
  std::vector<std::pair<Vector3, float>> dots, sprinkles;
  std::array<Color, 4> sprinkleColours{Color{1, 1, 1, 1}, Color{0.5f, 0.85f, 1, 1}, Color{1.0f, 0.9f, 0.4f, 1},
                                       Color{0.6f, 0.95f, 0.6f, 1}};
  explicit SurfacePainter(const Planet& p) : pl(p) {
    // The dots are worked out once here because the call operator runs for every pixel of the
    // planet. Each pair is a centre on the unit sphere and a radius.
    if (p.surface == Surface::Craters) dots = Dots(p.seed, 9, 0.16f, 0.34f);
    if (p.surface == Surface::Spots) dots = Dots(p.seed, 12, 0.1f, 0.22f);
    if (p.surface == Surface::Islands) dots = Dots(p.seed, 7, 0.16f, 0.3f);
    // The shifted seed keeps the sprinkles from landing on the same places as dots made from the
    // planet's own seed.
    if (p.sprinkles) sprinkles = Dots(p.seed + 7, 40, 0.05f, 0.07f);
  }

  Color operator()(Vector3 n) const {
    // Straight ahead (z = 1) gives 0.5. The jump from 1 to 0 lies at the back, where z is
    // negative; the pixel loop only asks for z of 0 or more, so it sees u from 0.25 to 0.75.
    const float u = std::atan2(n.x, n.z) / (2 * kPi) + 0.5f;  // around
    const float v = n.y;                                      // up
    Color c = pl.base;
    switch (pl.surface) {
      case Surface::Continents: {
        const float h = proc::Fbm(u * 8, (v + 1) * 3, 8, pl.seed, 3);
        // The height h is sea up to 0.5 and land from 0.54, with a soft coast between. The shallow
        // water below multiplies a rising and a falling step, so it is strongest at h = 0.5 and
        // gone below 0.42 and above 0.54.
        c = Lerp(pl.base, pl.second, proc::Smooth(0.5f, 0.54f, h));
        // Shallow water near the coasts.
        c = Lerp(c, Lerp(pl.base, Color::white(), 0.35f), proc::Smooth(0.42f, 0.5f, h) * proc::Smooth(0.54f, 0.5f, h));
        break;
      }
      case Surface::Bands: {
        // Three whole waves around the planet, so the bands meet themselves at the back; the seed
        // only shifts the phase.
        const float wob = 0.08f * std::sin(u * 2 * kPi * 3 + static_cast<float>(pl.seed));
        // One light and dark pair takes 2 * pi / 9, about 0.7 of v, so a planet shows nearly three
        // pairs from pole to pole.
        const float t = 0.5f + 0.5f * std::sin((v + wob) * 9.0f);
        c = Lerp(pl.base, pl.second, proc::Smooth(0.35f, 0.65f, t));
        // The value falls to 0 twice in each wave. The shift of 1.6 is about a quarter turn, which
        // places the thin lines near the middle of the broad bands instead of on their edges.
        const float thin = std::abs(std::sin((v + wob) * 9.0f + 1.6f));
        c = Lerp(c, pl.third, proc::Smooth(0.18f, 0.05f, thin) * 0.8f);
        break;
      }
      case Surface::Dunes: {
        // The inner sine bends the ridges by up to 0.35 * 2.2 = 0.77 radians, four times around.
        // Along v a ridge returns every 2 * pi / 15.4, about 0.41.
        const float wave = std::sin((v * 7 + 0.35f * std::sin(u * 2 * kPi * 4)) * 2.2f);
        c = Lerp(pl.base, pl.second, proc::Smooth(0.2f, 0.9f, wave) * 0.7f);
        break;
      }
      default:
        // Craters, Spots and Islands start from the plain base colour and get their features from
        // the dots below.
        break;
    }
    for (const auto& [centre, r] : dots) {
      const float d = glm::length(n - centre) - r;  // chord distance on the sphere
      // Beyond 0.03 the crater rim and the other steps are all 0, so skipping changes nothing. A
      // wider rim needs a wider limit here too. Where dots overlap, the later one is painted over
      // the earlier.
      if (d > 0.03f) continue;
      const float in = proc::Smooth(0.012f, -0.012f, d);
      if (pl.surface == Surface::Craters) {
        // A bowl: darker inside, a light rim on the far side.
        const float rim = proc::Smooth(-0.06f, 0.0f, d) * proc::Smooth(0.03f, 0.0f, d);
        c = Lerp(c, pl.second, in * 0.85f);
        c = Lerp(c, pl.third, rim * 0.7f);
      } else if (pl.surface == Surface::Spots) {
        c = Lerp(c, pl.second, in);
        // The shine scales with the spot: for r = 0.2 it starts 0.04 inside the edge and is full
        // at 0.14.
        c = Lerp(c, Color::white(), proc::Smooth(-0.2f * r, -0.7f * r, d) * 0.35f);
      } else if (pl.surface == Surface::Islands) {
        c = Lerp(c, pl.second, in);
        // The green begins 0.03 in from the shore and is full at 0.07, which leaves a strip of
        // beach. The smallest island radius asked for is 0.16, so there is room for both.
        c = Lerp(c, pl.third, proc::Smooth(-0.03f, -0.07f, d));
      }
    }
    if (pl.bigSpot) {
      const Vector3 centre = glm::normalize(Vector3{0.35f, -0.3f, 0.88f});
      const Vector3 q = n - centre;
      // The weights stretch the storm sideways: d reaches 0 at about 0.30 along x, since 0.45 *
      // 0.30 * 0.30 is about 0.04, but at about 0.16 along y.
      const float d = std::sqrt(q.x * q.x * 0.45f + q.y * q.y * 1.6f + q.z * q.z) - 0.2f;
      c = Lerp(c, Color{0.93f, 0.4f, 0.32f, 1}, proc::Smooth(0.02f, -0.02f, d));
      c = Lerp(c, Color{1.0f, 0.62f, 0.5f, 1}, proc::Smooth(-0.06f, -0.12f, d));
    }
    for (size_t i = 0; i < sprinkles.size(); ++i) {
      const auto& [centre, r] = sprinkles[i];
      const float d = glm::length(n - centre) - r;
      // The step ends at 0.01, so the test only saves work. Colours repeat every four sprinkles:
      // number 5 takes colour 1.
      if (d < 0.01f) c = Lerp(c, sprinkleColours[i % sprinkleColours.size()], proc::Smooth(0.01f, -0.01f, d));
    }
    // The absolute value gives a cap at both poles. Caps come before the clouds, so clouds can
    // drift over them.
    if (pl.caps) c = Lerp(c, Color{0.97f, 0.99f, 1, 1}, proc::Smooth(0.8f, 0.84f, std::abs(v)));
    if (pl.clouds) {
      // The moved start and the other seed keep the clouds from following the coastlines, which
      // use the same kind of noise.
      const float k = proc::Fbm(u * 8 + 3, (v + 1) * 4, 8, pl.seed + 101, 2);
      c = Lerp(c, Color::white(), proc::Smooth(0.58f, 0.7f, k) * 0.8f);
    }
    return c;
  }
};

// The order of the blends is the depth order: glow, far half of the ring, planet, near half of the
// ring, moon. Moving one changes what hides what.
proc::Canvas DrawPlanetPixels(const Planet& pl, int px) {
  proc::Canvas c(px, px);
  const SurfacePainter surface(pl);
  const float s = static_cast<float>(px);
  const Vector2 centre{0.5f, 0.5f};
  // A ringed planet is smaller so that the ring's outer radius of 0.48 still fits in the half
  // square of 0.5. Without a ring, 0.4 plus the 0.08 of glow reaches the same 0.48.
  const float R = pl.ring ? 0.31f : 0.4f;
  const Vector3 light = glm::normalize(Vector3{-0.5f, 0.55f, 0.68f});
  // The planet's own turn, so its features do not all face straight out.
  const float tilt = 0.35f, ct = std::cos(tilt), st = std::sin(tilt);
  const float ringTilt = -0.3f, rc = std::cos(ringTilt), rs = std::sin(ringTilt);
  // The moon's centre is about 0.453 from the middle, so with radius 0.07 it overlaps the edge of
  // a 0.4 planet slightly and, blended last, stands in front.
  const Vector2 moonAt{0.84f, 0.8f};
  const float moonR = 0.07f;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      const Vector2 d = p - centre;
      const float r = glm::length(d);
      // The ring, as an ellipse turned a little: its far half behind the planet, its near half in front.
      float ringCover = 0;
      bool ringFront = false;
      Color ringCol = pl.ringColour;
      if (pl.ring) {
        // Turns the point into the ring's own axes, where the ring is a level ellipse.
        const Vector2 q{d.x * rc - d.y * rs, d.x * rs + d.y * rc};
        // Dividing y by the flattening of 0.3 makes the ellipse a circle, so e is the distance
        // from the centre within the ring's plane. The ring runs from 0.36 to 0.48.
        const float e = glm::length(Vector2{q.x, q.y / 0.3f});
        // Positive outside either edge, negative between them. The factor 0.3 undoes the stretch
        // where the ring is flattest; at its sides it makes the edge softer.
        const float dist = std::max(0.36f - e, e - 0.48f) * 0.3f;
        ringCover = proc::Cover(dist * s);
        ringFront = q.y < 0;
        // Across the ring's width of 0.12 the sine turns 10.8 radians, which draws fewer than two
        // light and dark stripes.
        const float band = 0.5f + 0.5f * std::sin(e * 90);
        ringCol = Lerp(Scale(pl.ringColour, 0.85f), Lerp(pl.ringColour, Color::white(), 0.35f), band);
        ringCol.a = 0.92f;
      }
      // A soft glow of air around the planet.
      const float halo = proc::Smooth(R + 0.08f, R, r) * 0.45f;
      c.Blend(x, y, pl.glow, halo);
      if (ringCover > 0 && !ringFront) c.Blend(x, y, ringCol, ringCover);
      const float bodyCover = proc::Cover((r - R) * s);
      if (bodyCover > 0) {
        const Vector2 q = d / R;
        // Pixels on the soft edge can lie just outside the radius, where the sum goes below 0; the
        // max keeps the square root valid and treats them as facing sideways.
        const float zz = std::max(0.0f, 1 - q.x * q.x - q.y * q.y);
        const Vector3 n{q.x, q.y, std::sqrt(zz)};
        // Only the ground uses the turned direction. The light below uses the unturned `n`, so the
        // bright side stays at the upper left whatever the tilt.
        const Vector3 own{n.x * ct - n.y * st, n.x * st + n.y * ct, n.z};
        Color col = surface(own);
        const float lit = std::max(0.0f, glm::dot(n, light));
        // The dark side keeps 0.42 of its colour, and a point facing the light gets 1.10.
        const float shade = 0.42f + 0.68f * lit;
        col = Scale(col, shade);
        // Light from the edge, in the air's colour, and a soft shine at the upper left.
        const float rim = std::pow(1 - n.z, 3.0f);
        // The cube keeps the air's colour close to the edge: at n.z = 0.5 the rim is only 0.125.
        col = Lerp(col, pl.glow, rim * 0.45f);
        col = Lerp(col, Color::white(), proc::Smooth(0.0f, -0.06f, Ellipse(q, {-0.38f, 0.42f}, {0.22f, 0.14f})) * 0.35f);
        col.a = 1;
        c.Blend(x, y, col, bodyCover);
      }
      if (ringCover > 0 && ringFront) c.Blend(x, y, ringCol, ringCover);
      if (pl.moon) {
        const Vector2 m = p - moonAt;
        const float md = glm::length(m) - moonR;
        const float mc = proc::Cover(md * s);
        if (mc > 0) {
          const Vector2 q = m / moonR;
          // Brightest at the upper left, like the planet. The lower limit of 0.2 becomes a shade
          // of 0.6, so the dark side stays visible.
          const float lit = std::clamp(0.55f - 0.45f * q.x + 0.45f * q.y, 0.2f, 1.0f);
          c.Blend(x, y, Scale(Color{0.9f, 0.88f, 0.98f, 1}, 0.5f + 0.5f * lit), mc);
        }
      }
    }
  return c;
}

// Which planet lies at each place of the scene's list: the path exchanges places 0 and 7 and places 1 and 10
// when it starts, so the list holds those pairs the other way round and the child meets the planets in order.
int SceneSlot(int index) {
  // Both pairs are plain exchanges, so the function is its own inverse. PlanetTextures uses it
  // from place to world and PlanetTexture from world to place; a mapping that is not its own
  // inverse would break one of them.
  switch (index) {
    case 0: return 7;
    case 7: return 0;
    case 1: return 10;
    case 10: return 1;
    default: return index;
  }
}

// One lock for both caches. It cannot be taken twice by one thread, so a maker that runs under it
// must not ask a cache for another picture.
std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}

// ---------------------------------------------------------------- path pieces

proc::Canvas DrawMarker(int px, bool won) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      if (won) {
        const float r = glm::length(p - Vector2{0.5f, 0.5f});
        // The glow fades out at 0.5, the edge of the square, so it is not cut off along the sides.
        // It is blended before the test below because it reaches beyond the disc.
        c.Blend(x, y, {1.0f, 0.85f, 0.4f, 1}, proc::Smooth(0.5f, 0.3f, r) * 0.55f);
        const float d = r - 0.3f;
        const float cover = proc::Cover(d * s);
        if (cover <= 0) continue;
        Color body = Lerp(Color{1.0f, 0.62f, 0.12f, 1}, Color{1.0f, 0.93f, 0.45f, 1}, (p.y - 0.2f) / 0.6f);
        body = Lerp(body, Color{0.95f, 0.55f, 0.1f, 1}, proc::Smooth(-0.06f, 0.0f, d) * 0.6f);
        body = Lerp(body, Color::white(), proc::Smooth(0.0f, -0.04f, Ellipse(p, {0.42f, 0.6f}, {0.09f, 0.06f})) * 0.8f);
        c.Blend(x, y, body, cover);
      } else {
        // A pebble: a little lumpy, with two small dents.
        const Vector2 q = p - Vector2{0.5f, 0.5f};
        const float a = std::atan2(q.y, q.x);
        // The radius in direction `a`, between 0.26 and 0.34. The factors 3 and 5 must stay whole
        // numbers, or the outline would break where the angle jumps from pi to -pi.
        const float lump = 0.3f + 0.025f * std::sin(a * 3 + 0.5f) + 0.015f * std::sin(a * 5 + 2);
        const float d = glm::length(q) - lump;
        const float cover = proc::Cover(d * s);
        if (cover <= 0) continue;
        Color body = Lerp(Color{0.42f, 0.48f, 0.7f, 1}, Color{0.7f, 0.76f, 0.95f, 1}, (p.y - 0.2f) / 0.6f);
        for (auto [at, rr] : {std::pair{Vector2{0.58f, 0.42f}, 0.07f}, std::pair{Vector2{0.4f, 0.56f}, 0.05f}})
          body = Lerp(body, Color{0.36f, 0.4f, 0.62f, 1}, proc::Cover((glm::length(p - at) - rr) * s) * 0.8f);
        // Slightly see-through, set after the mixing because Lerp changes alpha as well.
        body.a = 0.9f;
        c.Blend(x, y, body, cover);
      }
    }
  return c;
}

proc::Canvas DrawLine(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      float d = 1;
      // The nearest of three dots of radius 0.1, stacked along y; taking the minimum joins them
      // into one shape that is blended once.
      for (float at : {0.18f, 0.5f, 0.82f}) d = std::min(d, glm::length(p - Vector2{0.5f, at}) - 0.1f);
      c.Blend(x, y, {0.85f, 0.9f, 1.0f, 0.85f}, proc::Cover(d * s));
    }
  return c;
}

proc::Canvas DrawShip(int px) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  const Color white{0.97f, 0.97f, 1.0f, 1}, shadeCol{0.7f, 0.74f, 0.88f, 1};
  const Color red{1.0f, 0.38f, 0.42f, 1}, redDark{0.82f, 0.22f, 0.32f, 1};
  const Color skinTop{0.58f, 0.93f, 0.64f, 1}, skinLow{0.27f, 0.72f, 0.5f, 1}, ink{0.08f, 0.1f, 0.26f, 1};
  const Vector2 win{0.5f, 0.56f};
  const float winR = 0.13f;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      // Each call covers what was painted before, so the calls below run from back to front.
      auto paint = [&](float d, Color col) { c.Blend(x, y, col, proc::Cover(d * s)); };
      // The flame, warm and soft.
      const float flame = Ellipse(p, {0.5f, 0.13f}, {0.07f, 0.12f});
      // The flame reaches up to y 0.25 while the body starts at 0.17, so the body painted later
      // hides its top.
      c.Blend(x, y, {1.0f, 0.62f, 0.2f, 1}, proc::Smooth(0.04f, -0.02f, flame) * 0.9f);
      c.Blend(x, y, {1.0f, 0.95f, 0.55f, 1}, proc::Smooth(0.0f, -0.04f, Ellipse(p, {0.5f, 0.17f}, {0.035f, 0.07f})));
      // Fins on both sides and one in the middle.
      for (float side : {-1.0f, 1.0f}) {
        const std::vector<Vector2> fin{{0.5f + side * 0.13f, 0.42f}, {0.5f + side * 0.27f, 0.2f},
                                       {0.5f + side * 0.25f, 0.14f}, {0.5f + side * 0.12f, 0.24f}};
        // Subtracting 0.02 grows the fin outward and rounds its corners. The right fin is darker
        // because the light comes from the left.
        paint(proc::Polygon(p, fin) - 0.02f, side < 0 ? red : redDark);
      }
      // The body: a rounded capsule, lit from the left.
      const float body = Ellipse(p, {0.5f, 0.5f}, {0.17f, 0.33f});
      if (proc::Cover(body * s) > 0) {
        Color col = Lerp(white, shadeCol, proc::Smooth(0.4f, 0.66f, p.x));
        // The body spans y 0.17 to 0.83: above 0.72 is the red nose, below 0.27 the dark tail,
        // both replacing the white side colour.
        if (p.y > 0.72f) col = Lerp(red, Color{1.0f, 0.6f, 0.6f, 1}, proc::Smooth(0.5f, 0.4f, p.x) * 0.6f);
        if (p.y < 0.27f) col = redDark;
        col = Lerp(col, Color::white(), proc::Smooth(0.0f, -0.03f, Ellipse(p, {0.42f, 0.62f}, {0.025f, 0.1f})) * 0.6f);
        paint(body, col);
      }
      // The window's rim and glass, with Kip inside.
      paint(glm::length(p - win) - winR - 0.025f, Color{0.55f, 0.6f, 0.8f, 1});
      // The rim above was a full disc, 0.025 wider than the glass; painting the glass over its
      // middle leaves only the ring.
      const float glass = glm::length(p - win) - winR;
      if (proc::Cover(glass * s) > 0) {
        paint(glass, Lerp(Color{0.3f, 0.5f, 0.95f, 1}, Color{0.55f, 0.8f, 1.0f, 1}, (p.y - win.y + winR) / (2 * winR)));
        // Kip's round head and antennae.
        const Vector2 head{0.5f, 0.53f};
        // The antennae come before the head, which then hides their feet at y 0.58. Their tips
        // reach about 0.125 from the window's centre, just inside its radius of 0.13; anything
        // farther out would be cut off by the test on the glass.
        for (float side : {-1.0f, 1.0f}) {
          const Vector2 tip{0.5f + side * 0.05f, 0.655f};
          paint(proc::Segment(p, head + Vector2{side * 0.025f, 0.05f}, tip) - 0.008f, skinLow);
          paint(glm::length(p - tip) - 0.018f, {1.0f, 0.88f, 0.38f, 1});
        }
        const float hd = glm::length(p - head) - 0.085f;
        paint(hd, Lerp(skinLow, skinTop, (p.y - head.y + 0.085f) / 0.17f));
        for (float side : {-1.0f, 1.0f}) {
          const Vector2 eye{0.5f + side * 0.032f, 0.545f};
          paint(Ellipse(p, eye, {0.024f, 0.03f}), Color::white());
          paint(glm::length(p - eye - Vector2{0, -0.004f}) - 0.014f, ink);
          paint(glm::length(p - eye - Vector2{-0.005f, 0.006f}) - 0.005f, Color::white());
        }
        const Vector2 m = p - Vector2{0.5f, 0.515f};
        const float ang = std::atan2(m.y, m.x) * sb::Mathf::Rad2Deg;
        // A ring of radius 0.028 kept only between -150 and -30 degrees, its lower part, makes the
        // smile.
        if (ang < -30 && ang > -150) paint(std::abs(glm::length(m) - 0.028f) - 0.005f, ink);
        // The glass's shine over everything inside it.
        c.Blend(x, y, Color::white(),
                proc::Smooth(0.0f, -0.02f, Ellipse(p, win + Vector2{-0.05f, 0.06f}, {0.045f, 0.025f})) * 0.6f);
      }
    }
  return c;
}

// ---------------------------------------------------------------- collectibles

enum class Shape { Heart, Gem, Moon, Flower, Drop, Clover, Sparkle };

// `low` and `high` are the bottom and top of the upright colour ramp; `rim` tints the edge.
struct Collectible {
  Shape shape;
  Color low, high, rim;
};

// Worlds 1 .. 10 (world 0 has the golden star).
const std::array<Collectible, kPlanetCount - 1>& Collectibles() {
  // World w is at index w - 1: world 1 has the first heart and world 10 the last flower. Shapes
  // repeat in other colours, so the order matters.
  static const std::array<Collectible, kPlanetCount - 1> c{{
      {Shape::Heart, {0.95f, 0.25f, 0.5f, 1}, {1.0f, 0.62f, 0.78f, 1}, {0.85f, 0.18f, 0.42f, 1}},
      {Shape::Gem, {0.1f, 0.62f, 0.95f, 1}, {0.55f, 0.95f, 1.0f, 1}, {0.08f, 0.48f, 0.85f, 1}},
      {Shape::Moon, {1.0f, 0.72f, 0.2f, 1}, {1.0f, 0.96f, 0.6f, 1}, {0.92f, 0.6f, 0.12f, 1}},
      {Shape::Flower, {0.7f, 0.35f, 0.98f, 1}, {0.9f, 0.7f, 1.0f, 1}, {0.58f, 0.25f, 0.88f, 1}},
      {Shape::Drop, {0.2f, 0.45f, 1.0f, 1}, {0.6f, 0.85f, 1.0f, 1}, {0.15f, 0.35f, 0.88f, 1}},
      {Shape::Clover, {0.2f, 0.72f, 0.3f, 1}, {0.62f, 0.95f, 0.5f, 1}, {0.14f, 0.58f, 0.24f, 1}},
      {Shape::Sparkle, {1.0f, 0.5f, 0.15f, 1}, {1.0f, 0.85f, 0.45f, 1}, {0.92f, 0.42f, 0.1f, 1}},
      {Shape::Heart, {0.62f, 0.3f, 0.95f, 1}, {0.85f, 0.65f, 1.0f, 1}, {0.5f, 0.22f, 0.82f, 1}},
      {Shape::Gem, {0.1f, 0.75f, 0.55f, 1}, {0.55f, 1.0f, 0.8f, 1}, {0.06f, 0.6f, 0.45f, 1}},
      {Shape::Flower, {1.0f, 0.4f, 0.6f, 1}, {1.0f, 0.78f, 0.85f, 1}, {0.9f, 0.3f, 0.5f, 1}},
  }};
  return c;
}

// The caller uses the depth inside as well as the sign, for rims, outlines and shadows. The
// minimum joins parts and the maximum with a negated distance cuts one away. Point lists are
// static because this runs for each pixel.
float ShapeDistance(Shape shape, Vector2 p) {
  switch (shape) {
    case Shape::Heart: {
      static const std::vector<Vector2> tri{{0.17f, 0.58f}, {0.83f, 0.58f}, {0.5f, 0.14f}};
      const float a = glm::length(p - Vector2{0.345f, 0.61f}) - 0.175f;
      const float b = glm::length(p - Vector2{0.655f, 0.61f}) - 0.175f;
      return std::min({a, b, proc::Polygon(p, tri) - 0.03f});
    }
    case Shape::Gem: {
      static const std::vector<Vector2> gem{{0.5f, 0.1f}, {0.88f, 0.58f}, {0.72f, 0.82f}, {0.28f, 0.82f}, {0.12f, 0.58f}};
      return proc::Polygon(p, gem) - 0.02f;
    }
    case Shape::Moon: {
      const float a = glm::length(p - Vector2{0.5f, 0.5f}) - 0.38f;
      const float b = glm::length(p - Vector2{0.64f, 0.6f}) - 0.3f;
      // Cuts the second disc out of the first. At that disc's centre, (0.64, 0.6), a is about
      // -0.21 but -b is 0.3, so the point counts as outside.
      return std::max(a, -b);
    }
    case Shape::Flower: {
      float d = glm::length(p - Vector2{0.5f, 0.5f}) - 0.15f;
      for (int i = 0; i < 5; ++i) {
        // Petals stand 72 degrees apart, starting at 90 degrees so that one points straight up.
        const float a = (90.0f + 72.0f * static_cast<float>(i)) * sb::Mathf::Deg2Rad;
        d = std::min(d, glm::length(p - Vector2{0.5f + 0.21f * std::cos(a), 0.5f + 0.21f * std::sin(a)}) - 0.15f);
      }
      return d;
    }
    case Shape::Drop: {
      static const std::vector<Vector2> tip{{0.28f, 0.46f}, {0.72f, 0.46f}, {0.5f, 0.88f}};
      return std::min(glm::length(p - Vector2{0.5f, 0.38f}) - 0.25f, proc::Polygon(p, tip) - 0.02f);
    }
    case Shape::Clover: {
      float d = 1;
      for (Vector2 at : {Vector2{0.5f, 0.69f}, Vector2{0.31f, 0.5f}, Vector2{0.69f, 0.5f}, Vector2{0.5f, 0.31f}})
        d = std::min(d, glm::length(p - at) - 0.17f);
      return d;
    }
    case Shape::Sparkle: {
      static const std::vector<Vector2> pts = [] {
        std::vector<Vector2> v;
        for (int i = 0; i < 8; ++i) {
          const float a = (90.0f + 45.0f * static_cast<float>(i)) * sb::Mathf::Deg2Rad;
          // Even points are the long tips, at 90, 180, 270 and 360 degrees; odd ones are the
          // notches between them.
          const float r = i % 2 == 0 ? 0.43f : 0.15f;
          v.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
        }
        return v;
      }();
      return proc::Polygon(p, pts) - 0.03f;
    }
  }
  // Reached only for a value that is no listed shape; 1 is far outside, so no body is drawn.
  return 1;
}

proc::Canvas DrawWorldCollectible(const Collectible& k, int px, bool outline) {
  proc::Canvas c(px, px);
  const float s = static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
      const float d = ShapeDistance(k.shape, p);
      if (outline) {
        // The step fades to 0 deeper than 0.045, which leaves a thin line just inside the edge.
        // The outline therefore takes no more room than the filled picture.
        c.Blend(x, y, {0.86f, 0.9f, 1.0f, 1}, proc::Cover(d * s) * proc::Smooth(-0.045f, -0.02f, d) * 0.9f);
        continue;
      }
      // Looking up the shape 0.035 higher puts the shadow below it. It must come before the
      // coverage test, since it shows outside the shape.
      c.Blend(x, y, {0.05f, 0.04f, 0.15f, 1}, proc::Smooth(0.05f, -0.03f, ShapeDistance(k.shape, {p.x, p.y + 0.035f})) * 0.3f);
      const float cover = proc::Cover(d * s);
      if (cover <= 0) continue;
      Color body = Lerp(k.low, k.high, (p.y - 0.1f) / 0.8f);
      body = Lerp(body, k.rim, proc::Smooth(-0.06f, -0.015f, d) * 0.8f);
      body = Lerp(body, Color::white(), proc::Smooth(0.0f, -0.05f, Ellipse(p, {0.38f, 0.64f}, {0.085f, 0.05f})) * 0.7f);
      c.Blend(x, y, body, cover);
    }
  return c;
}

// The picture for `key` while something shows it, else a new one (painted when drawn).
template <class Make>
std::shared_ptr<sb::Sprite> Cached(std::tuple<int, int, int> key, Make&& make) {
  // The key is the kind of picture, its size and a variant. As a static in a template, the map
  // exists once per type of `make`, so each calling lambda has its own.
  static std::map<std::tuple<int, int, int>, std::weak_ptr<sb::Sprite>> made;
  // Held while the maker runs too, so two threads cannot both make the picture for one key. This
  // stays short because the maker leaves the painting for later.
  std::lock_guard<std::mutex> lock(CacheLock());
  return proc::Shared(made, key, make);
}

}  // namespace

namespace {
// The planet of world `w` (in the worlds' order), `px` square, painted when it is first drawn.
std::shared_ptr<sb::Texture> PlanetPicture(int w, int px) {
  // `w` and `px` are captured by value because the painter runs after this function returns. It
  // turns the float canvas into four bytes a pixel.
  auto t = sb::Texture::Painted(px, px, [w, px] {
    const proc::Canvas c = DrawPlanetPixels(Planets()[static_cast<size_t>(w)], px);
    std::vector<uint8_t> out(c.px.size());
    for (size_t i = 0; i < c.px.size(); i += 4) {
      const bool clear = c.px[i + 3] == 0;  // clear pixels keep a white colour (soft edges never darken)
      for (size_t k = 0; k < 3; ++k) out[i + k] = clear ? 255 : proc::Byte(c.px[i + k]);
      out[i + 3] = proc::Byte(c.px[i + 3]);
    }
    return out;
  });
  t->name = Planets()[static_cast<size_t>(w)].name;
  t->wrapMode = sb::TextureWrapMode::Clamp;
  t->keepPixels = false;
  return t;
}
}  // namespace

std::vector<std::shared_ptr<sb::Texture>> PlanetTextures(int px) {
  px = ClampSize(px);
  // Shared while the world path shows them; a planet that went is made again (and painted when drawn).
  static std::map<int, std::vector<std::weak_ptr<sb::Texture>>> made;
  std::lock_guard<std::mutex> lock(CacheLock());
  auto& kept = made[px];
  // Fills in empty pointers the first time a size is asked for; later it changes nothing, so
  // textures still in use are found again.
  kept.resize(kPlanetCount);
  std::vector<std::shared_ptr<sb::Texture>> list(kPlanetCount);
  for (int i = 0; i < kPlanetCount; ++i) {
    const int w = SceneSlot(i);
    // `kept` is indexed by world but `list` by place in the scene: place 0 holds the picture of
    // world 7, stored in kept[7].
    list[static_cast<size_t>(i)] = proc::Shared(kept[static_cast<size_t>(w)], [&] { return PlanetPicture(w, px); });
  }
  return list;
}

// Calls the drawing functions directly, past both caches, and lets the finished pictures go at
// once.
void PaintPathPictures(int planetPx, int screenH, int collectiblePx, int world) {
  // Whole-number division: a height of 1080 gives 36, and 1079 gives 35.
  const int u = screenH / 30;
  for (int w = 0; w < kPlanetCount; ++w) PlanetPicture(w, ClampSize(planetPx))->pixels();
  DrawMarker(ClampSize(PictureSizeFor(static_cast<float>(u))), true);
  DrawMarker(ClampSize(PictureSizeFor(static_cast<float>(u))), false);
  DrawLine(ClampSize(PictureSizeFor(0.71f * static_cast<float>(u))));
  DrawShip(ClampSize(PictureSizeFor(3.5f * static_cast<float>(u))));
  // The remainder keeps the sign in C++, so the count is added and the remainder taken again: with
  // 11 planets, world -1 becomes 10 and world 11 becomes 0.
  const int w = ((world % kPlanetCount) + kPlanetCount) % kPlanetCount;
  // World 0 has no entry in the table; its index would be -1.
  if (w > 0) {
    DrawWorldCollectible(Collectibles()[static_cast<size_t>(w - 1)], ClampSize(collectiblePx), false);
    DrawWorldCollectible(Collectibles()[static_cast<size_t>(w - 1)], ClampSize(collectiblePx), true);
  }
}

std::shared_ptr<sb::Texture> PlanetTexture(int world, int px) {
  const auto list = PlanetTextures(px);
  const int w = ((world % kPlanetCount) + kPlanetCount) % kPlanetCount;
  // The list is in scene order, so the world is mapped to its place: world 1 is at place 10. The
  // other textures are released with the list unless something else holds them.
  return list[static_cast<size_t>(SceneSlot(w))];
}

std::shared_ptr<sb::Sprite> PathMarkerSprite(int px, bool won) {
  // Clamped before the key is built, so sizes 5 and 16 share one picture.
  px = ClampSize(px);
  return Cached({0, px, won ? 1 : 0}, [&] {
    // The outer lambda may use references because it runs before the return; this inner one is
    // kept for later and needs copies.
    return SpriteOf(px, won ? "MarkerWon" : "MarkerAhead", [px, won] { return DrawMarker(px, won); });
  });
}

std::shared_ptr<sb::Sprite> PathLineSprite(int px) {
  px = ClampSize(px);
  return Cached({1, px, 0}, [&] { return SpriteOf(px, "PathLine", [px] { return DrawLine(px); }); });
}

std::shared_ptr<sb::Sprite> ShipSprite(int px) {
  px = ClampSize(px);
  return Cached({2, px, 0}, [&] { return SpriteOf(px, "KipShip", [px] { return DrawShip(px); }); });
}

std::shared_ptr<sb::Sprite> WorldCollectibleSprite(int world, int px) {
  const int w = ((world % kPlanetCount) + kPlanetCount) % kPlanetCount;
  // Returns before the clamp, so the golden star's function receives `px` as it was given.
  if (w == 0) return CollectibleSprite(px);
  px = ClampSize(px);
  return Cached({3, px, w}, [&] {
    return SpriteOf(px, "Collectible" + std::to_string(w),
                    [w, px] { return DrawWorldCollectible(Collectibles()[static_cast<size_t>(w - 1)], px, false); });
  });
}

std::shared_ptr<sb::Sprite> WorldCollectibleOutlineSprite(int world, int px) {
  const int w = ((world % kPlanetCount) + kPlanetCount) % kPlanetCount;
  if (w == 0) return CollectibleOutlineSprite(px);
  px = ClampSize(px);
  // Drawn by the same function at the same size as the filled picture, so the two line up when one
  // replaces the other.
  return Cached({4, px, w}, [&] {
    return SpriteOf(px, "CollectibleOutline" + std::to_string(w),
                    [w, px] { return DrawWorldCollectible(Collectibles()[static_cast<size_t>(w - 1)], px, true); });
  });
}

}  // namespace art
