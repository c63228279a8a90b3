#include "platform/render/Mesh.hpp"

#include "platform/render/GpuRelease.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace sb {

namespace {
uint32_t NextMeshId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

// ---- Bounds ----

void Bounds::Encapsulate(Vector3 p) {
  Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

Bounds Bounds::Transformed(const Matrix4& m) const {
  // The transformed box's half sizes are the absolute matrix times the half sizes.
  Vector3 c = Vector3(m * Vector4(center, 1));
  Vector3 e{0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

// ---- Mesh ----

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::~Mesh() { detail::ReleaseGpuMesh(id_); }
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), tangents(o.tangents), colors(o.colors),
      triangles(o.triangles), shadowMesh(o.shadowMesh), bounds_(o.bounds_), id_(NextMeshId()) {}
Mesh& Mesh::operator=(const Mesh& o) {
  if (this != &o) {
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    tangents = o.tangents;
    colors = o.colors;
    triangles = o.triangles;
    shadowMesh = o.shadowMesh;
    bounds_ = o.bounds_;
    ++version_;
  }
  return *this;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = Vec::Normalize(n);
}

void Mesh::RecalculateTangents() {
  tangents.assign(vertices.size(), Vector4(1, 0, 0, 1));
  if (uv.size() != vertices.size()) return;
  std::vector<Vector3> tan(vertices.size(), Vector3(0)), bit(vertices.size(), Vector3(0));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t i[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    if (i[0] >= vertices.size() || i[1] >= vertices.size() || i[2] >= vertices.size()) continue;
    Vector3 e1 = vertices[i[1]] - vertices[i[0]], e2 = vertices[i[2]] - vertices[i[0]];
    Vector2 d1 = uv[i[1]] - uv[i[0]], d2 = uv[i[2]] - uv[i[0]];
    float det = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(det) < 1e-12f) continue;
    float r = 1.0f / det;
    Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t k : i) {
      tan[k] += sdir;
      bit[k] += tdir;
    }
  }
  for (size_t k = 0; k < vertices.size(); ++k) {
    Vector3 n = k < normals.size() ? normals[k] : Vector3(0, 1, 0);
    Vector3 t = Vec::Normalize(tan[k] - n * glm::dot(n, tan[k]));
    if (glm::length(t) < 0.5f) t = Vec::Normalize(glm::cross(n, std::fabs(n.y) < 0.9f ? kUp : kRight));
    float w = glm::dot(glm::cross(n, t), bit[k]) < 0 ? -1.0f : 1.0f;
    tangents[k] = Vector4(t, w);
  }
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

std::string Mesh::Validate() const {
  size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return "normals do not match the vertices";
  if (!uv.empty() && uv.size() != n) return "uv does not match the vertices";
  if (!tangents.empty() && tangents.size() != n) return "tangents do not match the vertices";
  if (!colors.empty() && colors.size() != n) return "colors do not match the vertices";
  if (triangles.size() % 3 != 0) return "triangle indices are not a multiple of three";
  for (uint32_t i : triangles)
    if (i >= n) return "a triangle index is out of range";
  return {};
}

// ---- Builders ----

namespace {

// Adds a triangle so that it faces along the vertices' normals (clockwise seen from the front).
void AddFacing(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  Vector3 expect = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(n, expect) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

void AddQuadFacing(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // a b
  // c d
  AddFacing(m, a, b, c);
  AddFacing(m, b, d, c);
}

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 t) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(t);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Merges vertices that are the same in place, normal and picture position, keeping the first one's tangent.
// The builders add a vertex per triangle group (a chamfer strip repeats its faces' corners); a software
// renderer shades every distinct vertex of a draw, so fewer of them is less work for the same picture.
void WeldDuplicates(Mesh& m) {
  struct Key {
    Vector3 p, n;
    Vector2 t;
    bool operator==(const Key&) const = default;
  };
  const size_t n = m.vertices.size();
  std::vector<uint32_t> remap(n);
  std::vector<Key> kept;
  std::vector<uint32_t> keptIndex;
  for (size_t i = 0; i < n; ++i) {
    Key k{m.vertices[i], m.normals[i], i < m.uv.size() ? m.uv[i] : Vector2(0)};
    // Builders make a few dozen vertices: a linear search stays cheaper than hashing floats.
    size_t j = 0;
    while (j < kept.size() && !(kept[j] == k)) ++j;
    if (j == kept.size()) {
      kept.push_back(k);
      keptIndex.push_back(static_cast<uint32_t>(i));
    }
    remap[i] = static_cast<uint32_t>(j);
  }
  if (kept.size() == n) return;
  auto pick = [&](auto& arr) {
    using T = typename std::decay_t<decltype(arr)>::value_type;
    if (arr.size() != n) return;
    std::vector<T> out;
    out.reserve(kept.size());
    for (uint32_t i : keptIndex) out.push_back(arr[i]);
    arr = std::move(out);
  };
  pick(m.vertices);
  pick(m.normals);
  pick(m.uv);
  pick(m.tangents);
  for (uint32_t& t : m.triangles) t = remap[t];
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, std::string name) {
  m->name = std::move(name);
  m->RecalculateTangents();
  WeldDuplicates(*m);
  m->MarkChanged();
  return m;
}

}  // namespace

namespace MeshBuilder {

std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = glm::max(size * 0.5f, Vector3(1e-4f));
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  int segs = r > 0 ? std::clamp(segments, 1, 16) : 0;
  Vector3 inner = h - Vector3(r);

  struct Face {
    Vector3 n, u, v;    // outward normal, grid axes
    Vector3 tu, tv;     // texture axes as seen from outside
  };
  const std::array<Face, 6> faces = {{
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  }};
  auto axisCoords = [&](float half, float in) {
    // Grid lines along one face axis: the rounded band in even angle steps, then the flat middle.
    std::vector<float> c;
    for (int k = segs; k >= 1; --k) c.push_back(-in - r * std::tan(Mathf::PI / 4 * k / segs));
    c.push_back(segs ? -in : -half);
    c.push_back(segs ? in : half);
    for (int k = 1; k <= segs; ++k) c.push_back(in + r * std::tan(Mathf::PI / 4 * k / segs));
    return c;
  };
  for (const Face& f : faces) {
    float hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.v), h), hn = glm::dot(glm::abs(f.n), h);
    float iu = glm::dot(glm::abs(f.u), inner), iv = glm::dot(glm::abs(f.v), inner);
    std::vector<float> cu = axisCoords(hu, iu), cv = axisCoords(hv, iv);
    uint32_t base = static_cast<uint32_t>(m->vertices.size());
    for (float b : cv)
      for (float a : cu) {
        Vector3 p = f.n * hn + f.u * a + f.v * b;
        Vector3 in = glm::clamp(p, -inner, inner);
        Vector3 n = r > 0 ? Vec::Normalize(p - in) : f.n;
        if (glm::length(n) < 0.5f) n = f.n;
        Vector3 pos = r > 0 ? in + n * r : p;
        Vector2 t{glm::dot(pos, f.tu) / glm::dot(glm::abs(f.tu), size) + 0.5f,
                  glm::dot(pos, f.tv) / glm::dot(glm::abs(f.tv), size) + 0.5f};
        AddVertex(*m, pos, n, t);
      }
    uint32_t nu = static_cast<uint32_t>(cu.size());
    for (uint32_t j = 0; j + 1 < cv.size(); ++j)
      for (uint32_t i = 0; i + 1 < nu; ++i) {
        uint32_t a = base + j * nu + i;
        AddQuadFacing(*m, a, a + 1, a + nu, a + nu + 1);
      }
  }
  return Finish(m, "RoundedBox");
}

std::shared_ptr<Mesh> ChamferedBox(Vector3 size, float bevel) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = glm::max(size * 0.5f, Vector3(1e-4f));
  float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
  // Each face's flat part: its four corners, pulled in by the bevel along the face.
  struct Face {
    Vector3 n, u, v, tu, tv;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  };
  auto uvOn = [&](const Face& f, Vector3 p) {
    return Vector2(glm::dot(p, f.tu) / glm::dot(glm::abs(f.tu), size) + 0.5f,
                   glm::dot(p, f.tv) / glm::dot(glm::abs(f.tv), size) + 0.5f);
  };
  // The point of face f at the corner with signs (su, sv) along its axes.
  auto corner = [&](const Face& f, float su, float sv) {
    float hn = glm::dot(glm::abs(f.n), h), hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.v), h);
    return f.n * hn + f.u * (su * (hu - b)) + f.v * (sv * (hv - b));
  };
  for (const Face& f : faces) {
    Vector3 p00 = corner(f, -1, -1), p10 = corner(f, 1, -1), p01 = corner(f, -1, 1), p11 = corner(f, 1, 1);
    uint32_t a = AddVertex(*m, p00, f.n, uvOn(f, p00)), c = AddVertex(*m, p10, f.n, uvOn(f, p10));
    uint32_t d = AddVertex(*m, p01, f.n, uvOn(f, p01)), e = AddVertex(*m, p11, f.n, uvOn(f, p11));
    AddQuadFacing(*m, a, c, d, e);
  }
  if (b <= 0) return Finish(m, "ChamferedBox");
  // Where a face's flat part meets the bevel: the face's corner points nearest a given box corner.
  auto faceCorner = [&](const Face& f, Vector3 boxCorner) {
    return corner(f, glm::dot(boxCorner, f.u) > 0 ? 1.0f : -1.0f, glm::dot(boxCorner, f.v) > 0 ? 1.0f : -1.0f);
  };
  // Edge strips: for every pair of faces that meet, the two face edges nearest each other.
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) {
      const Face &A = faces[i], &B = faces[j];
      if (std::fabs(glm::dot(A.n, B.n)) > 0.5f) continue;  // opposite faces do not meet
      Vector3 axis = glm::abs(glm::cross(A.n, B.n));  // along the edge
      Vector3 edgeCentre = A.n * glm::dot(glm::abs(A.n), h) + B.n * glm::dot(glm::abs(B.n), h);
      Vector3 e0 = edgeCentre - axis * h, e1 = edgeCentre + axis * h;  // the edge's two box corners
      Vector3 a0 = faceCorner(A, e0), a1 = faceCorner(A, e1), b0 = faceCorner(B, e0), b1 = faceCorner(B, e1);
      Vector2 t0 = uvOn(A, a0), t1 = uvOn(A, a1);  // the strip shows the face's border: no squeezed picture
      uint32_t va0 = AddVertex(*m, a0, A.n, t0), va1 = AddVertex(*m, a1, A.n, t1);
      uint32_t vb0 = AddVertex(*m, b0, B.n, t0), vb1 = AddVertex(*m, b1, B.n, t1);
      AddQuadFacing(*m, va0, va1, vb0, vb1);
    }
  // Corner triangles: the three faces' corner points nearest each box corner.
  for (int c = 0; c < 8; ++c) {
    Vector3 s{(c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f};
    Vector3 boxCorner = s * h;
    uint32_t v[3];
    int k = 0;
    for (const Face& f : faces)
      if (glm::dot(f.n, s) > 0.5f) {
        Vector3 p = faceCorner(f, boxCorner);
        v[k++] = AddVertex(*m, p, f.n, uvOn(f, p));
      }
    AddFacing(*m, v[0], v[1], v[2]);
  }
  return Finish(m, "ChamferedBox");
}

std::shared_ptr<Mesh> RoundedTile(float width, float depth, float height, float cornerRadius, float bevel,
                                  int cornerSegments, int bevelSegments) {
  auto m = std::make_shared<Mesh>();
  float hw = std::max(width * 0.5f, 1e-4f), hd = std::max(depth * 0.5f, 1e-4f);
  float R = std::clamp(cornerRadius, 0.0f, std::min(hw, hd));
  float b = std::clamp(bevel, 0.0f, std::min({R > 0 ? R : hw, height, hw, hd}));
  int K = std::clamp(cornerSegments, 1, 32), B = b > 0 ? std::clamp(bevelSegments, 1, 16) : 0;

  // Outline of the rounded rectangle, counter-clockwise seen from above, with outward normals.
  std::vector<Vector2> outline, outN;
  const Vector2 centres[4] = {{hw - R, hd - R}, {-(hw - R), hd - R}, {-(hw - R), -(hd - R)}, {hw - R, -(hd - R)}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= K; ++k) {
      float a = (c * 90.0f + 90.0f * k / K) * Mathf::Deg2Rad;
      Vector2 n{std::cos(a), std::sin(a)};
      outline.push_back(centres[c] + n * R);
      outN.push_back(n);
    }
  size_t N = outline.size();
  auto uvOf = [&](Vector3 p) { return Vector2(p.x / (2 * hw) + 0.5f, p.z / (2 * hd) + 0.5f); };

  // Top: a fan from the centre to the inner edge of the bevel.
  uint32_t centre = AddVertex(*m, {0, height, 0}, {0, 1, 0}, uvOf({0, height, 0}));
  std::vector<uint32_t> prevRing;
  for (int j = 0; j <= B; ++j) {
    float th = B ? (Mathf::PI / 2) * j / B : Mathf::PI / 2;
    float inset = b * (1 - std::sin(th));
    float y = height - b * (1 - std::cos(th));
    std::vector<uint32_t> ring;
    for (size_t i = 0; i < N; ++i) {
      Vector2 p = outline[i] - outN[i] * inset;
      Vector3 n = B ? Vec::Normalize(Vector3(outN[i].x * std::sin(th), std::cos(th), outN[i].y * std::sin(th)))
                    : Vector3(0, 1, 0);
      Vector3 pos{p.x, y, p.y};
      ring.push_back(AddVertex(*m, pos, n, uvOf(pos)));
    }
    if (j == 0) {
      for (size_t i = 0; i < N; ++i) AddFacing(*m, centre, ring[i], ring[(i + 1) % N]);
    } else {
      for (size_t i = 0; i < N; ++i)
        AddQuadFacing(*m, prevRing[i], prevRing[(i + 1) % N], ring[i], ring[(i + 1) % N]);
    }
    prevRing = ring;
  }
  // The side wall, from the foot of the bevel down to the floor.
  float wallTop = height - b;
  std::vector<uint32_t> top, bottom;
  for (size_t i = 0; i < N; ++i) {
    Vector3 n{outN[i].x, 0, outN[i].y};
    Vector3 pt{outline[i].x, wallTop, outline[i].y}, pb{outline[i].x, 0, outline[i].y};
    top.push_back(AddVertex(*m, pt, n, uvOf(pt)));
    bottom.push_back(AddVertex(*m, pb, n, uvOf(pb)));
  }
  for (size_t i = 0; i < N; ++i) AddQuadFacing(*m, top[i], top[(i + 1) % N], bottom[i], bottom[(i + 1) % N]);
  return Finish(m, "RoundedTile");
}

std::shared_ptr<Mesh> Sphere(float radius, int lon, int lat) {
  auto m = std::make_shared<Mesh>();
  lon = std::clamp(lon, 3, 256);
  lat = std::clamp(lat, 2, 256);
  for (int j = 0; j <= lat; ++j) {
    float v = static_cast<float>(j) / lat, th = v * Mathf::PI;  // from the south pole up
    for (int i = 0; i <= lon; ++i) {
      float u = static_cast<float>(i) / lon, ph = u * 2 * Mathf::PI;
      Vector3 n{-std::sin(th) * std::cos(ph), -std::cos(th), -std::sin(th) * std::sin(ph)};
      AddVertex(*m, n * radius, n, {u, v});
    }
  }
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      uint32_t a = j * (lon + 1) + i;
      uint32_t c = a + lon + 1;
      if (j > 0) AddFacing(*m, a, a + 1, c);
      if (j < lat - 1) AddFacing(*m, a + 1, c + 1, c);
    }
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  float hw = width * 0.5f, hh = height * 0.5f;
  Vector3 n{0, 0, -1};
  uint32_t a = AddVertex(*m, {-hw, hh, 0}, n, {0, 1});
  uint32_t b = AddVertex(*m, {hw, hh, 0}, n, {1, 1});
  uint32_t c = AddVertex(*m, {-hw, -hh, 0}, n, {0, 0});
  uint32_t d = AddVertex(*m, {hw, -hh, 0}, n, {1, 0});
  AddQuadFacing(*m, a, b, c, d);
  return Finish(m, "Quad");
}

}  // namespace MeshBuilder

namespace Meshes {
std::shared_ptr<Mesh> Cube() {
  static auto m = [] {
    auto c = MeshBuilder::RoundedBox({1, 1, 1}, 0, 0);
    c->name = "Cube";
    return c;
  }();
  return m;
}
std::shared_ptr<Mesh> BevelledCube() {
  // A soft bevel of 8% of the edge: round enough to catch the light, still reads as a block. A chamfer whose
  // strips take the faces' normals (the lighting rounds it off) keeps it at 44 triangles; its shadow is the
  // plain cube's.
  static auto m = [] {
    auto c = MeshBuilder::ChamferedBox({1, 1, 1}, 0.08f);
    c->name = "BevelledCube";
    c->shadowMesh = Cube();
    return c;
  }();
  return m;
}
std::shared_ptr<Mesh> Tile() {
  static auto m = [] {
    // 60 triangles: two steps round each corner read as round at a tile's size on screen, and the light rounds
    // the bevel. Every triangle costs a software renderer set-up time and memory, and a level has many tiles.
    auto t = MeshBuilder::RoundedTile(1, 1, 0.1f, 0.18f, 0.04f, 2, 1);
    t->name = "Tile";
    return t;
  }();
  return m;
}
std::shared_ptr<Mesh> Sphere() {
  static auto m = MeshBuilder::Sphere(0.5f, 32, 16);
  return m;
}
std::shared_ptr<Mesh> Quad() {
  static auto m = MeshBuilder::Quad(1, 1);
  return m;
}
}  // namespace Meshes

}  // namespace sb
