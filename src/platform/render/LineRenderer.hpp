// A line through points, as a flat ribbon facing the camera, with widths and colours that run from the first
// point to the last. Unlit.
#pragma once

#include "platform/render/Renderer.hpp"

#include <vector>

namespace sb {

class LineRenderer : public RendererOf<LineRenderer> {
 public:
  LineRenderer();
  bool useWorldSpace = true;  // false: the points are in the object's own space
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white(), endColor = Color::white();
  bool useLightProbes = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n);  // new points start at the origin
  void SetPosition(int index, Vector3 p);  // ignored out of range
  Vector3 GetPosition(int index) const;    // origin out of range
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }

  // The ribbon's triangles for a camera at `eye` (world space), for the renderer and tests.
  void BuildRibbon(Vector3 eye, Mesh& out) const;
  Bounds bounds() const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace sb
