// The shapes the interface painter draws, as plain geometry (no GL), so they can be checked in tests.
#pragma once

#include "platform/render/Draw2D.hpp"

#include <vector>

namespace sb::draw2d {

// The radial fill of `r`: a fan, first point the centre, then the outline of the filled part in sweep order.
// The sweep runs in the rectangle's own 0..1 space (a quarter fill of any rectangle is one quarter of its
// corners' angle), from `origin`, clockwise or not, over fill * 360 degrees. Empty for fill <= 0.
std::vector<Vector2> RadialFan(const Rect& r, float fill, FillOrigin origin, bool clockwise);

// `p` turned by `degrees` counter-clockwise about `centre`.
Vector2 Rotate(Vector2 p, Vector2 centre, float degrees);

// The area of a simple polygon (for tests: a fan's area is its covered area).
float FanArea(const std::vector<Vector2>& fan);

}  // namespace sb::draw2d
