// Meshes made by code: vertex arrays and triangles, plus the builders of the game's shapes (softly bevelled
// cube, rounded tile, sphere, quad). Plain C++ without GL; the renderer uploads a mesh on first draw and again
// after MarkChanged().
//
// Triangles wind clockwise seen from the front (the left-handed convention): for each triangle (a, b, c),
// cross(b - a, c - a) points out of the front face.
#pragma once

#include "platform/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {

// An axis-aligned box: centre and half sizes.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(Vector3 p);
  void Encapsulate(const Bounds& b);
  // The box around this one after the transform `m`.
  Bounds Transformed(const Matrix4& m) const;
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;     // one per vertex (RecalculateNormals fills them)
  std::vector<Vector2> uv;          // one per vertex, or empty
  std::vector<Vector4> tangents;    // xyz tangent, w handedness; RecalculateTangents fills them
  std::vector<Color> colors;        // one per vertex, or empty (white)
  std::vector<uint32_t> triangles;  // three indices per triangle
  // Optional: a simpler shape drawn in its place where only the outline counts (the shadow map, the light
  // shafts' mask). Triangles are what a software renderer pays most for.
  std::shared_ptr<Mesh> shadowMesh;

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  void RecalculateNormals();   // smooth normals from the triangles
  void RecalculateTangents();  // needs uv
  // Call after changing the arrays by hand: bounds are recomputed and the GPU copy follows.
  void MarkChanged();
  // Empty when the arrays agree (sizes, indices in range); otherwise what is wrong.
  std::string Validate() const;

  uint32_t id() const { return id_; }
  uint32_t version() const { return version_; }

  Mesh();
  ~Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);

 private:
  Bounds bounds_;
  uint32_t id_ = 0;
  uint32_t version_ = 1;
};

// Builders. Each returns a new mesh; the shared instances in Meshes:: let renderers batch.
namespace MeshBuilder {
// A box of `size` centred at the origin whose edges and corners are rounded with `radius`
// (0 gives a hard-edged box); `segments` steps per rounded edge.
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments);
// A unit-free box of `size` with its edges cut off at 45 degrees by `bevel`: flat faces, one strip per edge and a
// triangle per corner (44 triangles). The strips carry the normals of the faces they join, so the light rounds
// them off like a soft edge at a fraction of the triangles of a rounded box.
std::shared_ptr<Mesh> ChamferedBox(Vector3 size, float bevel);
// A flat tile lying on y = 0..height: a rounded rectangle of `width` x `depth` with corner radius `cornerRadius`
// and a soft bevel of `bevel` along its top edge.
std::shared_ptr<Mesh> RoundedTile(float width, float depth, float height, float cornerRadius, float bevel,
                                  int cornerSegments = 6, int bevelSegments = 3);
std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments, int latitudeSegments);
// A width x height quad in the xy plane centred at the origin, facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
}  // namespace MeshBuilder

// Shared unit meshes, made once: use these so that renderers drawing the same shape batch together.
namespace Meshes {
std::shared_ptr<Mesh> Cube();           // unit cube, hard edges
std::shared_ptr<Mesh> BevelledCube();   // unit cube with softly rounded edges (the game's block); casts as Cube()
std::shared_ptr<Mesh> Tile();           // unit rounded tile, 1 x 1, 0.1 high, top at y = 0.1
std::shared_ptr<Mesh> Sphere();         // diameter 1
std::shared_ptr<Mesh> Quad();           // 1 x 1, facing -z
}  // namespace Meshes

}  // namespace sb
