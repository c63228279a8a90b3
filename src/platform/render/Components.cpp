// The renderer components' own logic: materials, bounds, line ribbons, sorting layers, quality names.
#include "platform/render/Font.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/World.hpp"

#include <algorithm>

namespace sb {

// ---- Renderer ----

Renderer::Renderer(const Renderer& o)
    : Component(o),
      sharedMaterial(o.sharedMaterial),
      shadowCastingMode(o.shadowCastingMode),
      receiveShadows(o.receiveShadows),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder) {}

// Copy on first use: the shared material is cloned once and the clone takes its place in
// sharedMaterial, so changing it leaves other renderers alone. Later calls return the same clone
// until someone assigns another sharedMaterial, which is then cloned in turn. The copy constructor
// leaves ownMaterial_ out, so a copied renderer shares the material until its own first call here.
Material* Renderer::material() {
  if (!sharedMaterial) return nullptr;
  if (!hasOwnMaterial()) {
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    // Cloning a material that is already a clone must not pile up suffixes.
    if (!sharedMaterial->name.ends_with(" (Instance)")) sharedMaterial->name += " (Instance)";
    ownMaterial_ = sharedMaterial;
  }
  return sharedMaterial.get();
}

bool Renderer::hasOwnMaterial() const {
  auto own = ownMaterial_.lock();
  // The null test matters: an expired ownMaterial_ and an empty sharedMaterial would otherwise
  // compare equal.
  return own && own == sharedMaterial;
}

// The fallback for the derived bounds() when they lack a mesh, a sprite, points or an object: only
// the centre is set.
Bounds Renderer::bounds() const {
  Bounds b;
  if (gameObject()) b.center = gameObject()->transform().position();
  return b;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh || !gameObject()) return Renderer::bounds();
  return mesh->bounds().Transformed(gameObject()->transform().localToWorldMatrix());
}

// ---- painter and quality ----

namespace {
// A static inside the function exists from its first use, whatever the order of static
// initialization. It is empty until a painter is set, so test it before calling.
std::function<void(Draw2D&)>& Painter() {
  static std::function<void(Draw2D&)> p;
  return p;
}
std::function<void(Draw2D&)>& BackPainter() {
  static std::function<void(Draw2D&)> p;
  return p;
}
}  // namespace

void SetInterfacePainter(std::function<void(Draw2D&)> painter) { Painter() = std::move(painter); }
const std::function<void(Draw2D&)>& InterfacePainter() { return Painter(); }
void SetPixelSpacePainter(std::function<void(Draw2D&)> painter) { BackPainter() = std::move(painter); }
const std::function<void(Draw2D&)>& PixelSpacePainter() { return BackPainter(); }

// Any level is accepted: 0 and below give the first name, 1 and above the second. Keep in step
// with QualityLevelCount.
const char* QualityLevelName(int level) { return level <= 0 ? "Fast" : "Good"; }
int QualityLevelCount() { return 2; }

// ---- Light ----

Vector3 Light::direction() const { return gameObject() ? gameObject()->transform().forward() : kForward; }

namespace RenderSettings {
namespace {
struct Ambient {
  // A cool sky above and a warmer, darker ground: the blocks' undersides never go black.
  Color sky{0.42f, 0.46f, 0.62f, 1};
  Color ground{0.22f, 0.2f, 0.26f, 1};
};
Ambient& TheAmbient() {
  static Ambient a;
  return a;
}
}  // namespace
Color ambientSkyColor() { return TheAmbient().sky; }
Color ambientGroundColor() { return TheAmbient().ground; }
void SetAmbient(Color sky, Color ground) { TheAmbient() = {sky, ground}; }
}  // namespace RenderSettings

// ---- LineRenderer ----

LineRenderer::LineRenderer() {
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

// Kept points stay as they are, new ones start at zero, and a negative count clears the line.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0)), Vector3(0)); }

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i >= 0 && i < positionCount()) positions_[i] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  return (i >= 0 && i < positionCount()) ? positions_[i] : Vector3(0);
}

// Two vertices per point, pushed half a width to either side, across both the line and the view.
// The positions are in world space and depend on the eye, so the ribbon must be rebuilt when the
// eye moves.
void LineRenderer::BuildRibbon(Vector3 eye, Mesh& out) const {
  out.vertices.clear();
  out.normals.clear();
  out.uv.clear();
  out.colors.clear();
  out.tangents.clear();
  out.triangles.clear();
  size_t n = positions_.size();
  if (n < 2) return;
  Matrix4 m = (!useWorldSpace && gameObject()) ? gameObject()->transform().localToWorldMatrix() : Matrix4(1);
  std::vector<Vector3> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = Vector3(m * Vector4(positions_[i], 1));
  float total = 0;
  std::vector<float> along(n, 0);
  // Running length up to each point: segments of 3 and 1 give 0, 3, 4, hence t of 0, 0.75, 1
  // below.
  for (size_t i = 1; i < n; ++i) along[i] = total += glm::length(p[i] - p[i - 1]);
  for (size_t i = 0; i < n; ++i) {
    // From the previous point to the next, so a corner takes a direction between its two segments;
    // the ends use their single segment.
    Vector3 dir = Vec::Normalize(p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0]);
    Vector3 toEye = Vec::Normalize(eye - p[i]);
    Vector3 side = Vec::Normalize(glm::cross(dir, toEye));
    // Seen end on, the line gives no sideways direction. A usable side has length 1, so 0.5 tells
    // it from a collapsed one; a vertical line fails against kUp too and takes kRight.
    if (glm::length(side) < 0.5f) side = Vec::Normalize(glm::cross(dir, kUp));
    if (glm::length(side) < 0.5f) side = kRight;
    // If all points coincide the length is zero, so the index sets t instead of a division by
    // zero.
    float t = total > 0 ? along[i] / total : static_cast<float>(i) / (n - 1);
    float w = Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier * 0.5f;
    Color c = Color::Lerp(startColor, endColor, t);
    for (int s = 0; s < 2; ++s) {
      out.vertices.push_back(p[i] + side * (s == 0 ? -w : w));
      out.normals.push_back(toEye);
      out.uv.push_back({t, static_cast<float>(s)});
      out.colors.push_back(c);
    }
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Face the eye: wind each triangle so it reads clockwise from there.
    auto add = [&](uint32_t x, uint32_t y, uint32_t z) {
      // Swapping two corners reverses the normal when it points away from the eye.
      Vector3 nrm = glm::cross(out.vertices[y] - out.vertices[x], out.vertices[z] - out.vertices[x]);
      if (glm::dot(nrm, eye - out.vertices[x]) < 0) std::swap(y, z);
      out.triangles.insert(out.triangles.end(), {x, y, z});
    };
    add(a, b, c);
    add(b, d, c);
  }
  out.MarkChanged();
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Renderer::bounds();
  Matrix4 m = (!useWorldSpace && gameObject()) ? gameObject()->transform().localToWorldMatrix() : Matrix4(1);
  // Starts at the first point, not the origin, which may lie far from the line.
  Bounds b{Vector3(m * Vector4(positions_[0], 1)), Vector3(0)};
  for (const auto& q : positions_) b.Encapsulate(Vector3(m * Vector4(q, 1)));
  float w = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  // Widened on all axes, since the ribbon's sideways direction changes with the eye.
  b.extents += Vector3(w);
  return b;
}

// ---- SpriteRenderer ----

SpriteRenderer::SpriteRenderer() {
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite || !gameObject()) return Renderer::bounds();
  Vector2 s = sprite->size();
  // From the pivot to the sprite's middle: size 2 by 1 with pivot (0, 0) gives (1, 0.5), a centred
  // pivot gives zero.
  Vector2 off = (Vector2(0.5f) - sprite->pivot()) * s;
  Bounds local{{off.x, off.y, 0}, {s.x * 0.5f, s.y * 0.5f, 0}};
  return local.Transformed(gameObject()->transform().localToWorldMatrix());
}

namespace SortingLayer {
namespace {
// A layer's index is its sorting value, so the order of Add calls matters.
std::vector<std::string>& Layers() {
  static std::vector<std::string> l{"Default"};
  return l;
}
}  // namespace
// An unknown name gives 0, the same as "Default".
int GetLayerValueFromName(std::string_view name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}
void Add(std::string_view name) {
  // 0 means either unknown or "Default", hence the second test; repeated names are not added
  // again.
  if (GetLayerValueFromName(name) == 0 && name != "Default") Layers().emplace_back(name);
}
}  // namespace SortingLayer

// ---- TextMesh ----

TextMesh::TextMesh() {
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

Bounds TextMesh::bounds() const {
  if (!gameObject()) return Renderer::bounds();
  Vector2 size{0, 0};
  if (auto* f = text::Font::Default()) {
    TextStyle st;
    st.fontSizePx = std::max(fontSize, 1);
    st.wrap = false;
    size = f->Measure(text, st);
  }
  // Glyph pixels become world units: a line of fontSize pixels is fontSize * characterSize / 10 high.
  float k = characterSize / 10.0f;
  // Measured 200 by 40 pixels at characterSize 1, k is 0.1 and the half extents are 10.01 and
  // 2.01. The 0.01 keeps the box from being flat when the text is empty or there is no font.
  Bounds local{{0, 0, 0}, {size.x * k * 0.5f + 0.01f, size.y * k * 0.5f + 0.01f, 0}};
  return local.Transformed(gameObject()->transform().localToWorldMatrix());
}

}  // namespace sb
