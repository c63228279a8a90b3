/*
 * Builds radial fill outlines and turns and measures points without touching GL. RadialFan works
 * on a unit square centred at (0.5, 0.5) and maps each point onto the rectangle last, so angles
 * stretch with its shape. Rotate and FanArea keep no state and take finished points.
 */
#include "platform/render/Draw2DGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace sb::draw2d {

std::vector<Vector2> RadialFan(const Rect& r, float fill, FillOrigin origin, bool clockwise) {
  std::vector<Vector2> fan;
  if (!(fill > 0)) return fan;  // also NaN
  fill = std::min(fill, 1.0f);
  float start = origin == FillOrigin::Bottom ? 270.0f : origin == FillOrigin::Right ? 0.0f
              : origin == FillOrigin::Top    ? 90.0f  : 180.0f;
  float sweep = fill * 360.0f * (clockwise ? -1.0f : 1.0f);
  auto boundary = [](float deg) {
    float a = deg * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    // Stretches the direction until its longer component is 0.5, which lands on the square's edge:
    // 45 degrees gives t = 0.707 and the corner (1, 1).
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vector2(0.5f) + d * t;
  };
  auto toRect = [&](Vector2 u) { return Vector2(r.x + u.x * r.width, r.y + u.y * r.height); };
  fan.push_back(toRect({0.5f, 0.5f}));
  fan.push_back(toRect(boundary(start)));
  // Corners passed by the sweep, in order: at 45 + 90k degrees.
  float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  std::vector<float> corners;
  // Both ends are excluded, so a corner on the sweep's start or end isn't added twice. Half a fill
  // clockwise from Bottom spans 90 to 270 and finds 135 and 225, reversed below to follow the
  // sweep.
  for (float c = std::floor((lo - 45.0f) / 90.0f) * 90.0f + 45.0f; c < hi; c += 90.0f)
    if (c > lo) corners.push_back(c);
  if (clockwise) std::reverse(corners.begin(), corners.end());
  for (float c : corners) fan.push_back(toRect(boundary(c)));
  fan.push_back(toRect(boundary(start + sweep)));
  return fan;
}

Vector2 Rotate(Vector2 p, Vector2 centre, float degrees) {
  if (degrees == 0) return p;
  float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  Vector2 d = p - centre;
  return centre + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
}

float FanArea(const std::vector<Vector2>& fan) {
  float area = 0;
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
    area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

}  // namespace sb::draw2d
