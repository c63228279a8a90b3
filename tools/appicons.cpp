// appicons: draws the game's desktop icon at every size a desktop asks for and writes them as PNGs in the
// icon theme's layout, so a menu, a dock and a software centre each find a sharp picture.
//
//   appicons <out folder> <icon name>
//
// writes <out folder>/hicolor/<N>x<N>/apps/<icon name>.png for N = 16, 22, 24, 32, 48, 64, 128, 256 and 512.
// The icon is Kip, the game's mascot, in front of a bright block on a rounded tile of the game's deep-blue
// space sky with a few stars. Each size is drawn afresh from the shapes (never scaled down from a big one),
// and the smallest sizes leave out the stars and the block, which would only blur at a few pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/Procedural.hpp"
#include "art/panels/PanelArt.hpp"
#include "platform/Files.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using sb::Color;
using sb::Vector2;
namespace proc = art::proc;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// Below this size the picture is only the tile and Kip: stars and the block would be a pixel or two.
constexpr int kDetailFromPx = 32;
// The tile leaves a small margin, as desktop icons do, so it does not touch its neighbours in a grid.
constexpr float kMargin = 0.03f;
constexpr float kCornerRadius = 0.22f;

Color Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The rounded tile with the night sky: lighter blue at the top, deep blue below, a soft glow low in the middle.
void DrawTile(proc::Canvas& c, bool detail) {
  const float s = static_cast<float>(c.w);
  const Color top{0.22f, 0.42f, 0.86f, 1}, low{0.05f, 0.08f, 0.3f, 1};
  const Vector2 stars[] = {{0.18f, 0.8f}, {0.3f, 0.9f}, {0.8f, 0.84f}, {0.9f, 0.68f}, {0.13f, 0.6f}, {0.68f, 0.93f}};
  const float starR[] = {0.018f, 0.011f, 0.02f, 0.012f, 0.01f, 0.009f};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const Vector2 p{(x + 0.5f) / s, (y + 0.5f) / s};
      const float half = 0.5f - kMargin;
      const float d = proc::RoundedBox(p, {0.5f, 0.5f}, {half, half}, kCornerRadius);
      const float cover = proc::Cover(d * s);
      if (cover <= 0) continue;
      Color sky = Lerp(low, top, p.y);
      const float glow = proc::Smooth(0.45f, 0.0f, glm::length(p - Vector2{0.5f, 0.3f}));
      sky = Lerp(sky, Color{0.4f, 0.55f, 1.0f, 1}, glow * 0.35f);
      // A lighter rim along the top edge, like the game's round buttons.
      sky = Lerp(sky, Color{0.55f, 0.7f, 1.0f, 1}, proc::Smooth(-0.035f, 0.0f, d) * proc::Smooth(0.5f, 0.9f, p.y) * 0.6f);
      if (detail)
        for (size_t i = 0; i < std::size(stars); ++i) {
          const float r = std::max(starR[i], 0.7f / s);
          sky = Lerp(sky, Color{1, 0.97f, 0.85f, 1}, proc::Cover(proc::Circle(p, stars[i], r) * s));
          sky = Lerp(sky, Color{1, 0.97f, 0.85f, 1}, proc::Smooth(r * 3, 0, proc::Circle(p, stars[i], 0)) * 0.25f);
        }
      c.Blend(x, y, sky, cover);
    }
}

// A bright orange block seen from a little above: the top face lightest, the two sides darker, softly rounded.
void DrawBlock(proc::Canvas& c) {
  const float s = static_cast<float>(c.w);
  const Vector2 o{0.74f, 0.26f};  // the block's front corner at the bottom
  const float e = 0.15f;          // half a face's width on the picture
  const Vector2 up{0, 0.17f}, left{-e, 0.085f}, right{e, 0.085f};
  const std::vector<Vector2> leftFace{o, o + up, o + up + left, o + left};
  const std::vector<Vector2> rightFace{o, o + right, o + right + up, o + up};
  const std::vector<Vector2> topFace{o + up, o + up + right, o + up + right + left, o + up + left};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const Vector2 p{(x + 0.5f) / s, (y + 0.5f) / s};
      c.Blend(x, y, {0.02f, 0.03f, 0.15f, 1},
              proc::Smooth(0.04f, -0.03f, glm::length((p - Vector2{0.74f, 0.25f}) * Vector2{1, 2.6f}) - 0.16f) * 0.4f);
      c.Blend(x, y, {0.93f, 0.45f, 0.1f, 1}, proc::Cover(proc::Polygon(p, leftFace) * s));
      c.Blend(x, y, {0.78f, 0.32f, 0.08f, 1}, proc::Cover(proc::Polygon(p, rightFace) * s));
      c.Blend(x, y, {1.0f, 0.72f, 0.3f, 1}, proc::Cover(proc::Polygon(p, topFace) * s));
    }
}

// Kip, drawn by the game's own art at this size, laid over the tile.
void DrawKip(proc::Canvas& c, bool detail) {
  const float scale = detail ? 0.84f : 1.0f;
  const int kipPx = std::max(16, static_cast<int>(std::lround(c.w * scale)));
  const auto kip = art::MascotSprite(kipPx, false)->texture();
  const int w = kip->width(), h = kip->height();
  const int dx = detail ? static_cast<int>(std::lround(c.w * 0.04f)) : (c.w - w) / 2;
  const int dy = detail ? static_cast<int>(std::lround(c.w * 0.08f)) : (c.h - h) / 2 + c.h / 16;
  const auto& px = kip->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* k = &px[(static_cast<size_t>(y) * w + x) * 4];
      c.Blend(x + dx, y + dy, {k[0] / 255.0f, k[1] / 255.0f, k[2] / 255.0f, 1}, k[3] / 255.0f);
    }
}

bool WriteIcon(const std::string& file, int px) {
  proc::Canvas c(px, px);
  const bool detail = px >= kDetailFromPx;
  DrawTile(c, detail);
  if (detail) DrawBlock(c);
  DrawKip(c, detail);
  // The canvas keeps its rows bottom to top; a PNG starts at the top.
  std::vector<uint8_t> rgba(static_cast<size_t>(px) * px * 4);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      for (int k = 0; k < 4; ++k)
        rgba[(static_cast<size_t>(px - 1 - y) * px + x) * 4 + k] = proc::Byte(c.at(x, y)[k]);
  return stbi_write_png(file.c_str(), px, px, 4, rgba.data(), px * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: appicons <out folder> <icon name>\n");
    return 2;
  }
  const std::string out = argv[1], name = argv[2];
  if (name.empty() || name.find('/') != std::string::npos) {
    std::fprintf(stderr, "appicons: the icon name must be a plain file name\n");
    return 2;
  }
  for (int px : kSizes) {
    const std::string dir = out + "/hicolor/" + std::to_string(px) + "x" + std::to_string(px) + "/apps";
    try {
      sb::Directory::CreateDirectory(dir);
    } catch (const sb::IOError& e) {
      std::fprintf(stderr, "appicons: %s\n", e.what());
      return 1;
    }
    const std::string file = dir + "/" + name + ".png";
    if (!WriteIcon(file, px)) {
      std::fprintf(stderr, "appicons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
