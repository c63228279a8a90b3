// Box colliders, ray casts and cameras.
#include "platform/Physics.hpp"

#include "platform/WorldImpl.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace sb {

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
  const GameObject* owner = gameObject();
  if (!owner) return std::nullopt;
  // Into the box's own space, undoing each level's place, turn and scale from the root down; there the box
  // is axis-aligned. The ray parameter stays the world distance because every step is affine and the world
  // direction has unit length.
  const Transform* chain[64];
  int depth = 0;
  for (const Transform* t = &owner->transform(); t; t = t->parent()) {
    if (depth == 64) return std::nullopt;  // deeper than any scene the game builds
    chain[depth++] = t;
  }
  Vector3 o = ray.origin, d = ray.direction;
  for (int i = depth - 1; i >= 0; --i) {
    const Transform* t = chain[i];
    Vector3 sc = t->localScale();
    // A level scaled to nothing (an effect growing from zero) flattens the box: nothing to hit.
    if (std::fabs(sc.x) < 1e-12f || std::fabs(sc.y) < 1e-12f || std::fabs(sc.z) < 1e-12f) return std::nullopt;
    Quaternion inv = glm::conjugate(t->localRotation());
    o = (inv * (o - t->localPosition())) / sc;
    d = (inv * d) / sc;
  }
  Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
      continue;
    }
    float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  // A ray that starts inside the box does not hit it, as with any solid seen from within.
  if (tmin < 0) return std::nullopt;
  return tmin;
}

namespace Physics {

namespace {
template <class F>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, F&& f) {
  World* world = World::current();
  if (!world) return;
  for (BoxCollider* c : world->impl().colliders) {
    if (!c->enabled() || c->IsDestroyed()) continue;
    GameObject* o = c->gameObject();
    if (o->layer < 0 || o->layer > 31 || !(layerMask & (1 << o->layer))) continue;
    if (!o->activeInHierarchy()) continue;
    auto t = c->Intersect(ray);
    if (!t || *t > maxDistance) continue;
    f(RaycastHit{o, c, ray.GetPoint(*t), *t});
  }
}
}  // namespace

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool any = false;
  ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) {
    if (!any || h.distance < hit.distance) hit = h;
    any = true;
  });
  return any;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> out;
  ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) { out.push_back(h); });
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace Physics

// ---- Camera ----

Camera* Camera::main() {
  World* world = World::current();
  if (!world) return nullptr;
  for (Camera* c : world->impl().cameras)
    if (!c->IsDestroyed() && c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

namespace {
Rect PixelRect(const Camera& c) {
  float W = static_cast<float>(std::max(1, Screen::width())), H = static_cast<float>(std::max(1, Screen::height()));
  return {c.viewport.x * W, c.viewport.y * H, std::max(1e-3f, c.viewport.width * W),
          std::max(1e-3f, c.viewport.height * H)};
}
}  // namespace

float Camera::aspect() const {
  Rect r = PixelRect(*this);
  return r.width / r.height;
}

Matrix4 Camera::viewMatrix() const {
  // World to camera space: the camera's own turn and place undone (its scale never matters).
  const Transform& t = transform();
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Matrix4(1), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
  // Left-handed, clip z in [-1, 1] as OpenGL takes it.
  float a = aspect();
  if (orthographic)
    return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector4 view = viewMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix() * view;
  float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = PixelRect(*this);
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = PixelRect(*this);
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 v = ScreenToViewportPoint(screen);
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1, z = screen.z;
  float halfH = orthographic ? orthographicSize : z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  Vector3 local{nx * halfH * aspect(), ny * halfH, z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 dir = orthographic ? transform().forward() : Vec::Normalize(nearPoint - transform().position());
  return {nearPoint, dir};
}

}  // namespace sb
