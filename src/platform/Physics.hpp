// Physics-lite: box colliders, a physics-body flag, cameras and ray casts from screen points.
#pragma once

#include "Object.hpp"

#include <optional>

namespace sb {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

// An axis-aligned box in its object's local space, turned and scaled with the object.
class BoxCollider : public Behaviour<BoxCollider> {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  bool WantsUpdate() const override { return false; }
  // Distance along the ray to the box, if hit.
  std::optional<float> Intersect(const Ray& ray) const;
};

// Marks an object as a physics body. Nothing is simulated; the Parts only add and remove it.
class Rigidbody : public Behaviour<Rigidbody> {
 public:
  bool isKinematic = true;
  bool useGravity = false;
  bool WantsUpdate() const override { return false; }
};

struct RaycastHit {
  GameObject* gameObject = nullptr;
  BoxCollider* collider = nullptr;
  Vector3 point{0, 0, 0};
  float distance = 0;
};

class Camera : public Behaviour<Camera> {
 public:
  bool orthographic = false;
  float fieldOfView = 60;        // vertical, degrees
  float orthographicSize = 5;    // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;               // cameras draw in rising depth
  Color backgroundColor{0.05f, 0.08f, 0.25f, 1};
  enum class Clear { SpaceBackdrop, SolidColor, DepthOnly, Nothing };
  Clear clearFlags = Clear::SpaceBackdrop;
  Rect viewport{0, 0, 1, 1};     // normalised
  int cullingMask = ~0;          // layers drawn
  float lightShaftIntensity = 0; // the light-shaft post effect (0 = off)

  bool WantsUpdate() const override { return false; }

  // The camera tagged "MainCamera" that is active, or null.
  static Camera* main();

  float aspect() const;
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;     // z = distance in front of the camera
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;    // z = distance in front of the camera
  Ray ScreenPointToRay(Vector2 screen) const;
};

namespace Physics {
// Nearest hit of enabled colliders on active objects, skipping the "Ignore Raycast" layer.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f, int layerMask = ~(1 << Layers::IgnoreRaycast));
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e9f, int layerMask = ~(1 << Layers::IgnoreRaycast));
}  // namespace Physics

}  // namespace sb
