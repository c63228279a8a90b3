#include "platform/Math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace sb {

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace Mathf

namespace Quat {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, Vector3 axis) {
  float len = glm::length(axis);
  if (len < 1e-9f) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
  // The z turn is applied first, then x, then y: q = Ry * Rx * Rz.
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

namespace {
// Angle in degrees brought into [0, 360); never returns 360 itself.
float Wrap360(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f -= 360.0f;
  if (f < 0.0f) f = 0.0f;
  return f;
}
}  // namespace

Vector3 ToEuler(Quaternion q) {
  // Decompose R = Ry * Rx * Rz in double precision. With M(row, col):
  //   M(1,2) = -sin x,  M(1,0) = cos x sin z, M(1,1) = cos x cos z,  M(0,2) = sin y cos x, M(2,2) = cos y cos x.
  glm::dquat dq(q.w, q.x, q.y, q.z);
  double n = glm::length(dq);
  if (n < 1e-12) return {0, 0, 0};
  dq /= n;
  glm::dmat3 m = glm::mat3_cast(dq);  // m[col][row]
  auto M = [&](int r, int c) { return m[c][r]; };
  double sx = std::clamp(-M(1, 2), -1.0, 1.0);
  double x, y, z;
  if (std::fabs(sx) < 0.9999999) {
    x = std::asin(sx);
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // Looking straight up or down: the y and z turns share an axis; give it all to y.
    x = sx > 0 ? glm::half_pi<double>() : -glm::half_pi<double>();
    y = std::atan2(-M(2, 0), M(0, 0));
    z = 0;
  }
  constexpr double k = 180.0 / 3.14159265358979323846;
  return {Wrap360(x * k), Wrap360(y * k), Wrap360(z * k)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  float fl = glm::length(forward);
  if (fl < 1e-9f) return Identity();
  Vector3 z = forward / fl;
  Vector3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Up along the view direction: pick any sideways axis.
    x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  Vector3 y = glm::cross(z, x);
  glm::mat3 basis(x, y, z);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

}  // namespace Quat

namespace Vec {

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
  Vector3 d = b - a;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return b;
  return a + d / len * maxDelta;
}

}  // namespace Vec

}  // namespace sb
