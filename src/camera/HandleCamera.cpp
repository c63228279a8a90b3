/*
 * Update recomputes the goal from the anchor each frame, so Zoom only moves the anchor and the
 * damped follow brings the camera after it, with velocity carried between frames.
 */
#include "camera/HandleCamera.hpp"

#include "core/Data.hpp"

namespace {
constexpr float kHeightAboveAnchor = 12.0f;
constexpr float kBackPerCell = 0.5f;  // behind the anchor by half the grid's depth
}  // namespace

sb::Vector3 HandleCamera::SmoothDamp(sb::Vector3 current, sb::Vector3 target, sb::Vector3& velocity, float smoothTime,
                                     float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e^-x: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and a factor of about 0.67.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const sb::Vector3 change = current - target;
  const sb::Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  sb::Vector3 out = target + (change + temp) * exp;
  // Never overshoot the target.
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    // out equals target by now, so this zeroes the velocity and the next step starts from rest.
    velocity = (out - target) / std::max(deltaTime, 1e-6f);
  }
  return out;
}

void HandleCamera::Start() { anchor = Data::cameraAnchor; }

void HandleCamera::Update() {
  if (!control || !anchor) return;
  const sb::Vector3 a = anchor->transform().position();
  // A grid 4 cells deep puts the goal 2 units behind the anchor.
  const sb::Vector3 goal{a.x, a.y + kHeightAboveAnchor, a.z - kBackPerCell * static_cast<float>(Data::gridZ)};
  transform().SetPosition(SmoothDamp(transform().position(), goal, velocity, smoothTime, sb::Time::deltaTime()));
}

void HandleCamera::Zoom(int dir) {
  if (!anchor) anchor = Data::cameraAnchor;
  if (!anchor) return;
  sb::Transform& t = anchor->transform();
  t.SetPosition(t.position() + sb::Vector3{0, static_cast<float>(dir), 0});
}
