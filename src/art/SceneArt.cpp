#include "art/SceneArt.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/Procedural.hpp"

namespace art {

namespace {

using proc::Fbm;
using proc::Hash;
using proc::Mix;
using proc::Smooth;
using sb::Color;
using sb::Vector2;
using sb::Vector3;

constexpr float kTau = 6.2831853f;

Color MixColor(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Adds one flat-shaded triangle, wound so that it faces away from `inside`.
void FlatTriangle(sb::Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  Vector3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  n = sb::Vec::Normalize(n);
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (Vector3 p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back({p.x + 0.5f, p.z + 0.5f});
  }
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

// How far a point of a rounded square picture lies from its rim: 0 at the rim, 0.5 in the middle, along
// rounded rings (a plain min of the four edges would crease the shading into an X).
float EdgeDistance(float u, float v) {
  const float du = std::fabs(u - 0.5f) * 2, dv = std::fabs(v - 0.5f) * 2;
  const float r = std::pow(std::pow(du, 4.0f) + std::pow(dv, 4.0f), 0.25f);
  return std::max(0.0f, 0.5f * (1 - r));
}

std::shared_ptr<sb::Mesh> Finish(std::shared_ptr<sb::Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateTangents();
  m->MarkChanged();
  return m;
}

}  // namespace

std::shared_ptr<sb::Mesh> BlockMesh() {
  // Rounded by a tenth of the edge: soft to the eye, still plainly a cube to count.
  static const std::shared_ptr<sb::Mesh> mesh = [] {
    auto m = sb::MeshBuilder::RoundedBox({1, 1, 1}, 0.1f, 3);
    m->name = "Block";
    return m;
  }();
  return mesh;
}

std::shared_ptr<sb::Mesh> CellTileMesh() {
  static const std::shared_ptr<sb::Mesh> mesh = [] {
    // Corner radius of a fifth of the tile once laid out; the bevel softens the top edge.
    auto m = sb::MeshBuilder::RoundedTile(kCellMeshSide, kCellMeshSide, kCellHeight, kCellMeshSide * 0.2f,
                                          kCellHeight * 0.8f, 6, 2);
    m->name = "CellTile";
    return m;
  }();
  return mesh;
}

std::shared_ptr<sb::Texture> CellTileTexture() {
  static std::weak_ptr<sb::Texture> made;
  return proc::Shared(made, [] {
    // Repeated rather than clamped: the tile is the same at opposite edges, so it looks the same either way,
    // and repeated it shares the blocks' drawing program (one fewer for the software rasteriser to ready).
    return proc::PaintedTexture(64, 64, "CellTile", false, [] {
      proc::Canvas c(64, 64);
      c.Fill([](float u, float v) {
        const float edge = EdgeDistance(u, v);
        const float rim = Smooth(0.13f, 0.06f, edge);   // a lighter band along the rim
        const float middle = Smooth(0.1f, 0.5f, edge);  // a soft, slightly deeper centre
        float g = Mix(0.93f, 0.84f, middle);
        g = Mix(g, 1.0f, rim * 0.8f);
        return Color{g, g, std::min(1.0f, g + 0.02f), 1};
      });
      return c;
    });
  });
}

std::shared_ptr<sb::Mesh> PlateMesh(float width, float depth) {
  static std::map<std::pair<int, int>, std::shared_ptr<sb::Mesh>> made;
  const int w = std::max(1, static_cast<int>(std::lround(width * 100))),
            d = std::max(1, static_cast<int>(std::lround(depth * 100)));
  auto& slot = made[{w, d}];
  if (!slot) {
    const float fw = static_cast<float>(w) / 100, fd = static_cast<float>(d) / 100;
    slot = sb::MeshBuilder::RoundedTile(fw, fd, 0.06f, std::min(0.35f, std::min(fw, fd) * 0.25f), 0.04f, 8, 3);
    slot->name = "TargetPlate";
  }
  return slot;
}

std::shared_ptr<sb::Texture> PlateTexture() {
  static std::weak_ptr<sb::Texture> made;
  return proc::Shared(made, [] {
    // Repeated, like the tiles and the blocks, to share their drawing program: only its outermost texels could
    // tell, and the plate's rim is the same soft grey all round.
    return proc::PaintedTexture(128, 128, "TargetPlate", false, [] {
      proc::Canvas c(128, 128);
      c.Fill([](float u, float v) {
        const float edge = EdgeDistance(u, v);
        float g = Mix(0.9f, 0.8f, Smooth(0.0f, 0.5f, edge));
        g += 0.04f * (Fbm(u * 4, v * 4, 4, 91, 2) - 0.5f);
        return Color{g, g, g, 1};
      });
      // A ring of small stars along the rim, like a mat a model is shown on.
      const int stars = 16;
      for (int k = 0; k < stars; ++k) {
        const float t = static_cast<float>(k) / stars;
        // Walk the rim of the square at 7% in from the edge.
        const float a = 0.07f, b = 0.93f, len = 4 * (b - a), s = t * len;
        Vector2 at = s < (b - a)       ? Vector2{a + s, a}
                     : s < 2 * (b - a) ? Vector2{b, a + (s - (b - a))}
                     : s < 3 * (b - a) ? Vector2{b - (s - 2 * (b - a)), b}
                                       : Vector2{a, b - (s - 3 * (b - a))};
        at *= 128.0f;
        std::vector<Vector2> pts;
        for (int i = 0; i < 10; ++i) {
          const float ang = (90.0f + static_cast<float>(i) * 36.0f) * sb::Mathf::Deg2Rad;
          const float r = i % 2 == 0 ? 3.2f : 1.4f;
          pts.push_back({at.x + std::cos(ang) * r, at.y + std::sin(ang) * r});
        }
        for (int y = static_cast<int>(at.y) - 5; y <= static_cast<int>(at.y) + 5; ++y)
          for (int x = static_cast<int>(at.x) - 5; x <= static_cast<int>(at.x) + 5; ++x)
            c.Blend(x, y, Color{1, 1, 1, 1}, proc::Cover(proc::Polygon({x + 0.5f, y + 0.5f}, pts)));
      }
      return c;
    });
  });
}

std::shared_ptr<sb::Mesh> SymmetryBarMesh() {
  static const std::shared_ptr<sb::Mesh> mesh = [] {
    auto m = sb::MeshBuilder::RoundedBox({1, 2, 1}, 0.35f, 3);
    m->name = "SymmetryBar";
    return m;
  }();
  return mesh;
}

std::shared_ptr<sb::Mesh> GemMesh() {
  static const std::shared_ptr<sb::Mesh> mesh = [] {
    auto m = std::make_shared<sb::Mesh>();
    // A crown of eight facets above a deeper point below: a jewel a child would want to match up.
    const int sides = 8;
    const Vector3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0}, centre{0, 0, 0};
    const float table = 0.22f, girdle = 0.5f, crownY = 0.12f;
    for (int i = 0; i < sides; ++i) {
      const float a0 = kTau * static_cast<float>(i) / sides, a1 = kTau * static_cast<float>(i + 1) / sides;
      const Vector3 g0{std::cos(a0) * girdle, crownY, std::sin(a0) * girdle};
      const Vector3 g1{std::cos(a1) * girdle, crownY, std::sin(a1) * girdle};
      const Vector3 t0{std::cos(a0) * table, 0.38f, std::sin(a0) * table};
      const Vector3 t1{std::cos(a1) * table, 0.38f, std::sin(a1) * table};
      FlatTriangle(*m, top, t0, t1, centre);  // the flat table on top
      FlatTriangle(*m, t0, g0, g1, centre);   // crown facets
      FlatTriangle(*m, t0, g1, t1, centre);
      FlatTriangle(*m, g0, bottom, g1, centre);  // the point below
    }
    return Finish(m, "Gem");
  }();
  return mesh;
}

std::shared_ptr<sb::Texture> BandedPlanetTexture() {
  static std::weak_ptr<sb::Texture> made;
  return proc::Shared(made, [] {
    return proc::PaintedTexture(128, 64, "BandedPlanet", false, [] {
      proc::Canvas c(128, 64);
      const Color bands[] = {
          {1.0f, 0.78f, 0.55f, 1}, {0.98f, 0.9f, 0.74f, 1}, {0.93f, 0.62f, 0.5f, 1}, {1.0f, 0.86f, 0.66f, 1}};
      c.Fill([&](float u, float v) {
        const float warp = Fbm(u * 4, v * 2, 4, 101, 3);
        const float y = v * 7.0f + warp * 0.9f;
        const int i = static_cast<int>(std::floor(y));
        const float f = y - std::floor(y);
        const Color a = bands[((i % 4) + 4) % 4], b = bands[(((i + 1) % 4) + 4) % 4];
        return MixColor(a, b, Smooth(0.7f, 1.0f, f));
      });
      return c;
    });
  });
}

std::shared_ptr<sb::Texture> MoonTexture() {
  static std::weak_ptr<sb::Texture> made;
  return proc::Shared(made, [] {
    return proc::PaintedTexture(128, 64, "Moon", false, [] {
      proc::Canvas c(128, 64);
      c.Fill([](float u, float v) {
        float g = 0.78f + 0.12f * Fbm(u * 6, v * 3, 6, 111, 3);
        // Soft round craters.
        for (int k = 0; k < 14; ++k) {
          const float cx = Hash(k, 0, 112), cy = 0.15f + 0.7f * Hash(k, 1, 112), r = 0.03f + 0.05f * Hash(k, 2, 112);
          float du = std::fabs(u - cx);
          du = std::min(du, 1 - du);  // wraps around the sphere
          const float d = std::hypot(du * 2.0f, v - cy) / r;
          g -= 0.1f * Smooth(1.0f, 0.5f, d);                             // the hollow
          g += 0.05f * Smooth(0.85f, 1.0f, d) * Smooth(1.25f, 1.0f, d);  // its lit rim
        }
        return Color{g * 0.92f, g * 0.9f, g, 1};
      });
      return c;
    });
  });
}

}  // namespace art
