// contactsheet: draws every level of one folder into one PNG, so a person can see the whole set at a glance.
//
//   contactsheet <level folder> <out.png> [--software]
//
// Each level is read with the game's own reader and drawn as the child first sees it: from the front, a little
// to the left and above, the game's bevelled blocks on the grid's rounded tiles, drawn by the game's renderer in a
// small window (run it under `xvfb-run -a` on a machine without a screen). Symmetry folders show the mirror line
// along the grid's left edge; deconstruction folders outline the full block of the grid the child starts with.
// Levels appear in order, five to a row, each with its number, grid, layers and pieces.
//
// Where no window can be made, or with --software, the sheet is drawn by a small software painter of our own
// (flat shaded faces in depth order) instead, which needs no window or graphics driver.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelFile.hpp"
#include "platform/Files.hpp"
#include "platform/Platform.hpp"
#include "platform/render/gl/GlRenderer.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_image_write.h>

namespace {

struct Rgb {
  float r, g, b;
};

struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 3), 0) {}

  void Put(int x, int y, Rgb c, float alpha = 1) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
    const float v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
      p[i] = static_cast<unsigned char>(std::clamp(p[i] * (1 - alpha) + v[i] * 255 * alpha, 0.f, 255.f));
  }

  // A convex polygon, filled by scanlines through pixel centres.
  void Fill(const std::vector<std::array<float, 2>>& poly, Rgb c, float alpha = 1) {
    float y0 = 1e9f, y1 = -1e9f;
    for (auto& p : poly) y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y <= std::min(h - 1, static_cast<int>(std::ceil(y1)));
         ++y) {
      const float sy = y + 0.5f;
      float xl = 1e9f, xr = -1e9f;
      for (size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((a[1] <= sy && b[1] > sy) || (b[1] <= sy && a[1] > sy)) {
          const float x = a[0] + (sy - a[1]) / (b[1] - a[1]) * (b[0] - a[0]);
          xl = std::min(xl, x), xr = std::max(xr, x);
        }
      }
      for (int x = static_cast<int>(std::ceil(xl - 0.5f)); x <= static_cast<int>(std::floor(xr - 0.5f)); ++x)
        Put(x, y, c, alpha);
    }
  }

  void Line(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
    const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / n;
      Put(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), c, alpha);
    }
  }

  void Text(float x, float y, const std::string& text, Rgb c, int scale) {
    static char buffer[60000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
      const float* k = v + q * 16;  // four vertices of x, y, z, colour
      Fill({{{x + k[0] * scale, y + k[1] * scale}},
            {{x + k[4] * scale, y + k[5] * scale}},
            {{x + k[8] * scale, y + k[9] * scale}},
            {{x + k[12] * scale, y + k[13] * scale}}},
           c);
    }
  }
};

// The view: turned a little about the vertical axis and tilted down, drawn without perspective.
struct View {
  float yaw = 0.42f, pitch = 0.62f, scale = 20, cx = 0, cy = 0;
  std::array<float, 2> Project(float x, float y, float z) const {
    const float u = x * std::cos(yaw) - z * std::sin(yaw);
    const float depth = x * std::sin(yaw) + z * std::cos(yaw);
    const float v = y * std::cos(pitch) + depth * std::sin(pitch);
    return {{cx + u * scale, cy - v * scale}};
  }
  float Depth(float x, float y, float z) const {
    return (x * std::sin(yaw) + z * std::cos(yaw)) * std::cos(pitch) - y * std::sin(pitch);
  }
};

Rgb Shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

void DrawLevel(Canvas& canvas, const View& view, const LevelFile::Level& level, int type) {
  const auto& h = level.header;
  const Rgb tile{0.80f, 0.84f, 0.90f}, tileEdge{0.62f, 0.67f, 0.76f};
  const Rgb colours[] = {{0.30f, 0.56f, 0.95f}, {0.98f, 0.62f, 0.22f}, {0.36f, 0.78f, 0.42f}};
  const Rgb block = colours[std::clamp(type, 0, 2)];

  auto quad = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c, std::array<float, 3> d,
                  Rgb fill, Rgb edge) {
    std::vector<std::array<float, 2>> p = {view.Project(a[0], a[1], a[2]), view.Project(b[0], b[1], b[2]),
                                           view.Project(c[0], c[1], c[2]), view.Project(d[0], d[1], d[2])};
    canvas.Fill(p, fill);
    for (int i = 0; i < 4; ++i) canvas.Line(p[i][0], p[i][1], p[(i + 1) % 4][0], p[(i + 1) % 4][1], edge, 0.8f);
  };

  // The grid's tiles.
  for (int x = 0; x < h.gridX; ++x)
    for (int z = 0; z < h.gridZ; ++z) {
      const float g = 0.06f;
      quad({x + g, 0, z + g}, {x + 1 - g, 0, z + g}, {x + 1 - g, 0, z + 1 - g}, {x + g, 0, z + 1 - g}, tile, tileEdge);
    }

  // Blocks in depth order, farthest first; only faces turned to the viewer, and only where no block covers them.
  struct Cube {
    int x, y, z;
    float depth;
  };
  std::vector<Cube> cubes;
  auto filled = [&](int y, int x, int z) {
    return y >= 0 && y < h.layers && x >= 0 && x < h.gridX && z >= 0 && z < h.gridZ && level.target[y][x][z][0] != 0;
  };
  for (int y = 0; y < h.layers; ++y)
    for (int x = 0; x < h.gridX; ++x)
      for (int z = 0; z < h.gridZ; ++z)
        if (filled(y, x, z)) cubes.push_back({x, y, z, view.Depth(x + 0.5f, y + 0.5f, z + 0.5f)});
  std::stable_sort(cubes.begin(), cubes.end(), [](const Cube& a, const Cube& b) { return a.depth > b.depth; });
  const Rgb edge = Shade(block, 0.45f);
  for (const Cube& c : cubes) {
    const float x = c.x, y = c.y, z = c.z;
    if (!filled(c.y, c.x - 1, c.z))
      quad({x, y, z}, {x, y, z + 1}, {x, y + 1, z + 1}, {x, y + 1, z}, Shade(block, 0.62f), edge);
    if (!filled(c.y, c.x, c.z - 1))
      quad({x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z}, {x, y + 1, z}, Shade(block, 0.80f), edge);
    if (!filled(c.y + 1, c.x, c.z))
      quad({x, y + 1, z}, {x + 1, y + 1, z}, {x + 1, y + 1, z + 1}, {x, y + 1, z + 1}, Shade(block, 1.0f), edge);
  }

  if (type == 1) {  // the mirror line along the grid's left edge
    auto a = view.Project(0, 0.02f, -0.4f), b = view.Project(0, 0.02f, h.gridZ + 0.4f);
    for (int d = -1; d <= 1; ++d) canvas.Line(a[0] + d, a[1], b[0] + d, b[1], {0.85f, 0.15f, 0.2f});
  }
  if (type == 2) {  // the full block of the grid the child starts with
    const float X = h.gridX, Y = h.layers, Z = h.gridZ;
    const std::array<std::array<float, 3>, 12> from = {{{0, 0, 0},
                                                        {X, 0, 0},
                                                        {X, 0, Z},
                                                        {0, 0, Z},
                                                        {0, Y, 0},
                                                        {X, Y, 0},
                                                        {X, Y, Z},
                                                        {0, Y, Z},
                                                        {0, 0, 0},
                                                        {X, 0, 0},
                                                        {X, 0, Z},
                                                        {0, 0, Z}}};
    const std::array<std::array<float, 3>, 12> to = {{{X, 0, 0},
                                                      {X, 0, Z},
                                                      {0, 0, Z},
                                                      {0, 0, 0},
                                                      {X, Y, 0},
                                                      {X, Y, Z},
                                                      {0, Y, Z},
                                                      {0, Y, 0},
                                                      {0, Y, 0},
                                                      {X, Y, 0},
                                                      {X, Y, Z},
                                                      {0, Y, Z}}};
    for (size_t i = 0; i < from.size(); ++i) {
      auto a = view.Project(from[i][0], from[i][1], from[i][2]), b = view.Project(to[i][0], to[i][1], to[i][2]);
      canvas.Line(a[0], a[1], b[0], b[1], {0.35f, 0.35f, 0.45f}, 0.7f);
    }
  }
}

// One level in one tile of the sheet, by the software painter.
void DrawSoftware(Canvas& canvas, float x0, float y0, int tileW, int tileH, int side, int tall,
                  const LevelFile::Level& level, int type) {
  const auto& h = level.header;
  View view;
  view.scale = 250.0f / (side * 1.3f + tall * 0.45f);
  // Centre the grid's middle at mid-height of the model in the tile.
  const auto mid =
      View{view.yaw, view.pitch, view.scale, 0, 0}.Project(h.gridX / 2.0f, h.layers / 2.0f, h.gridZ / 2.0f);
  view.cx = x0 + tileW / 2.0f - mid[0];
  view.cy = y0 + tileH / 2.0f + 8 - mid[1];
  DrawLevel(canvas, view, level, type);
}

// The game's renderer in a window of one tile: one world, one camera and sun, and each level's blocks made,
// drawn, read back and taken down again.
class GamePainter {
 public:
  GamePainter(int tile, int side, int tall) : tile_(tile) {
    char pattern[] = "/tmp/sb-contactsheet-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    dataDir_ = pattern;
    sb::WorldConfig cfg;
    cfg.screenWidth = cfg.screenHeight = tile;
    cfg.headless = false;
    cfg.dataDir = dataDir_;
    sb::WindowOptions o;
    o.width = o.height = tile;
    o.title = "Starblocks contact sheet";
    world_ = std::make_unique<sb::World>(cfg, sb::MakeWindowBackend(o));
    sb::QualitySettings::SetQualityLevel(1);
    world_->Step();  // the window backend puts its renderer in place on the first frame
    if (!world_->render) throw std::runtime_error("the window has no renderer");

    auto* cam = sb::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera_ = cam->AddComponent<sb::Camera>();
    camera_->clearFlags = sb::Camera::Clear::SolidColor;
    camera_->backgroundColor = {0.11f, 0.14f, 0.30f};
    camera_->fieldOfView = 30;
    auto* sun = sb::GameObject::Create("Sun");
    auto* light = sun->AddComponent<sb::Light>();
    light->shadowStrength = 0.6f;
    sun->transform().SetEulerAngles({50, 30, 0});
    // One distance for the whole folder, so larger levels look larger.
    const float extent = std::sqrt(2.0f * side * side + tall * tall) * 0.5f;
    distance_ = extent / std::tan(camera_->fieldOfView * 0.5f * 3.14159265f / 180) * 1.0f;
  }
  ~GamePainter() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Draws one level and copies the picture into the sheet at (x0, y0).
  void Draw(Canvas& canvas, int x0, int y0, const LevelFile::Level& level, int type) {
    const auto& h = level.header;
    auto* root = sb::GameObject::Create("Level");
    auto make = [&](std::shared_ptr<sb::Mesh> mesh, std::shared_ptr<sb::Material> mat, sb::Vector3 pos,
                    sb::Vector3 scale) {
      auto* o = sb::GameObject::Create("Part");
      o->transform().SetPosition(pos);
      o->transform().SetLocalScale(scale);
      auto* r = o->AddComponent<sb::MeshRenderer>();
      r->mesh = std::move(mesh);
      r->sharedMaterial = std::move(mat);
      o->transform().SetParent(&root->transform(), true);
    };
    const sb::Color colours[] = {{0.30f, 0.56f, 0.95f}, {0.98f, 0.62f, 0.22f}, {0.36f, 0.78f, 0.42f}};
    auto block = sb::Material::Create(sb::ShaderKind::Standard, colours[std::clamp(type, 0, 2)]);
    auto tile = sb::Material::Create(sb::ShaderKind::Tile, {0.55f, 0.62f, 0.78f});
    auto mark = sb::Material::Create(sb::ShaderKind::Unlit,
                                     type == 1 ? sb::Color{0.9f, 0.15f, 0.2f} : sb::Color{0.55f, 0.6f, 0.75f});
    for (int x = 0; x < h.gridX; ++x)
      for (int z = 0; z < h.gridZ; ++z) {
        make(sb::Meshes::Tile(), tile, {x + 0.5f, -0.1f, z + 0.5f}, {0.92f, 1, 0.92f});
        for (int y = 0; y < h.layers; ++y)
          if (level.target[y][x][z][0] != 0)
            make(sb::Meshes::BevelledCube(), block, {x + 0.5f, y + 0.5f, z + 0.5f}, {0.92f, 0.92f, 0.92f});
      }
    const float X = h.gridX, Y = h.layers, Z = h.gridZ, t = 0.05f;
    if (type == 1) make(sb::Meshes::Cube(), mark, {0, 0.02f, Z / 2}, {0.08f, 0.04f, Z + 0.8f});
    if (type == 2) {  // the edges of the full block the child starts with
      for (float y : {0.0f, Y})
        for (float z : {0.0f, Z}) make(sb::Meshes::Cube(), mark, {X / 2, y, z}, {X, t, t});
      for (float y : {0.0f, Y})
        for (float x : {0.0f, X}) make(sb::Meshes::Cube(), mark, {x, y, Z / 2}, {t, t, Z});
      for (float x : {0.0f, X})
        for (float z : {0.0f, Z}) make(sb::Meshes::Cube(), mark, {x, Y / 2, z}, {t, Y, t});
    }
    const sb::Vector3 centre{X / 2, Y * 0.35f, Z / 2};
    sb::Vector3 dir{-0.42f, 0.95f, -1.0f};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    camera_->transform().SetPosition(
        {centre.x + dir.x / len * distance_, centre.y + dir.y / len * distance_, centre.z + dir.z / len * distance_});
    camera_->transform().LookAt(centre);

    world_->render();
    glFinish();
    glReadBuffer(GL_BACK);
    const std::vector<uint8_t> px = sb::gl::ReadPixelsTopDown(0, 0, tile_, tile_);
    for (int y = 0; y < tile_; ++y)
      for (int x = 0; x < tile_; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * tile_ + x) * 4];
        canvas.Put(x0 + x, y0 + y, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f});
      }
    sb::Destroy(root);
    world_->Step();  // the level's objects go at the end of this frame
  }

 private:
  int tile_;
  std::string dataDir_;
  std::unique_ptr<sb::World> world_;
  sb::Camera* camera_ = nullptr;
  float distance_ = 10;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--software")) {
    std::fprintf(stderr, "usage: contactsheet <level folder> <out.png> [--software]\n");
    return 2;
  }
  bool software = argc == 4;
  const std::string folder = argv[1], out = argv[2];
  const std::string name = sb::Path::GetFileName(folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder);
  const int type = name.empty() ? 0 : name[0] - '0';

  struct Item {
    int number;
    LevelFile::Level level;
  };
  std::vector<Item> items;
  try {
    for (int n = 1;; ++n) {
      const std::string path = sb::Path::Combine(folder, "level" + std::to_string(n) + ".dat");
      if (!sb::File::Exists(path)) break;
      int errors = 0;
      items.push_back({n, LevelFile::Read(sb::File::ReadAllLines(path), [&](const std::string&) { ++errors; })});
      if (errors) std::fprintf(stderr, "contactsheet: %s has %d unreadable blocks\n", path.c_str(), errors);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contactsheet: %s\n", e.what());
    return 1;
  }
  if (items.empty()) {
    std::fprintf(stderr, "contactsheet: no level1.dat in %s\n", folder.c_str());
    return 1;
  }

  // One scale for the whole folder, so larger levels look larger.
  int side = 1, tall = 1;
  for (const Item& it : items)
    side = std::max({side, it.level.header.gridX, it.level.header.gridZ}),
    tall = std::max(tall, it.level.header.layers);
  const int tileW = 300, tileH = 300, columns = 5, header = 44;
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  Canvas canvas(tileW * columns, header + tileH * rows);
  for (int y = 0; y < canvas.h; ++y)
    for (int x = 0; x < canvas.w; ++x) canvas.Put(x, y, {0.11f, 0.14f, 0.28f + 0.12f * y / canvas.h});
  canvas.Text(14, 10, name + "   (" + std::to_string(items.size()) + " levels)", {1, 1, 1}, 3);

  std::unique_ptr<GamePainter> game;
  if (!software) {
    try {
      game = std::make_unique<GamePainter>(tileW - 8, side, tall);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "contactsheet: no window for the game's renderer (%s); drawing in software\n", e.what());
    }
  }

  for (size_t i = 0; i < items.size(); ++i) {
    const auto& h = items[i].level.header;
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const float x0 = col * tileW, y0 = header + row * tileH;
    if (game) {
      game->Draw(canvas, static_cast<int>(x0) + 4, static_cast<int>(y0) + 4, items[i].level, type);
    } else {
      for (int y = 4; y < tileH - 4; ++y)
        for (int x = 4; x < tileW - 4; ++x)
          canvas.Put(static_cast<int>(x0) + x, static_cast<int>(y0) + y, {1, 1, 1}, 0.06f);
      DrawSoftware(canvas, x0, y0, tileW, tileH, side, tall, items[i].level, type);
    }
    const std::string label = "level" + std::to_string(items[i].number) + "  " + std::to_string(h.gridX) + "x" +
                              std::to_string(h.gridZ) + "  L" + std::to_string(h.layers) + "  P" +
                              std::to_string(h.pieces);
    canvas.Text(x0 + 12, y0 + 10, label, {0.95f, 0.95f, 1}, 2);
  }
  if (!stbi_write_png(out.c_str(), canvas.w, canvas.h, 3, canvas.px.data(), canvas.w * 3)) {
    std::fprintf(stderr, "contactsheet: could not write %s\n", out.c_str());
    return 1;
  }
  std::fprintf(stderr, "contactsheet: %zu levels of %s drawn into %s\n", items.size(), name.c_str(), out.c_str());
  return 0;
}
