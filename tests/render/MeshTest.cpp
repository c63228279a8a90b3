// The shapes made by code: consistent arrays, triangles facing out, the sizes the scenes rely on.
#include "platform/render/Mesh.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace sb {
namespace {

// Checks the shapes built by Meshes and MeshBuilder, and the Mesh and Bounds helpers beneath them.
// Each MeshCase row pairs a maker function with the box it should fill, and MeshShapeTest takes
// each row through the same steps: arrays, then triangle winding, then bounds. The arrays must
// pass first because the triangle loop indexes vertices and normals without checks of its own. The
// remaining tests each take one rule, such as sharing, the radius limit, Validate's messages or
// the growth of a turned box.
struct MeshCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 min, max;
  bool closedConvex;  // every face looks away from the centre
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failure would print the struct's raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class MeshShapeTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShapeTest, ArraysAgreeTrianglesFaceOutAndBoundsFit) {
  const MeshCase& c = GetParam();
  auto m = c.make();
  ASSERT_EQ(m->Validate(), "");
  ASSERT_FALSE(m->triangles.empty());
  EXPECT_EQ(m->uv.size(), m->vertices.size());
  EXPECT_EQ(m->tangents.size(), m->vertices.size());
  for (const auto& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
  Vector3 centre = m->bounds().center;
  for (size_t t = 0; t < m->triangles.size(); t += 3) {
    Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]], cc = m->vertices[m->triangles[t + 2]];
    // Points to the side from which the triangle is wound; its length is twice the triangle's
    // area, so a near-zero length means there is no direction to test.
    Vector3 face = glm::cross(b - a, cc - a);
    if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
    // The sum is not normalised because only the sign of the dot product matters.
    Vector3 n = m->normals[m->triangles[t]] + m->normals[m->triangles[t + 1]] + m->normals[m->triangles[t + 2]];
    ASSERT_GT(glm::dot(face, n), 0) << c.name << " triangle " << t / 3 << " winds against its normals";
    if (c.closedConvex) {
      // On the cube's +x side the centroid lies at x = 0.5, so its offset from the centre agrees
      // with an outward face. The flat quad must leave closedConvex off: its offsets lie in its
      // own plane and the dot product would be 0.
      ASSERT_GT(glm::dot(face, (a + b + cc) / 3.0f - centre), 0) << c.name << " triangle " << t / 3 << " faces in";
    }
  }
  EXPECT_NEAR(m->bounds().min().x, c.min.x, 1e-4f);
  EXPECT_NEAR(m->bounds().min().y, c.min.y, 1e-4f);
  EXPECT_NEAR(m->bounds().min().z, c.min.z, 1e-4f);
  EXPECT_NEAR(m->bounds().max().x, c.max.x, 1e-4f);
  EXPECT_NEAR(m->bounds().max().y, c.max.y, 1e-4f);
  EXPECT_NEAR(m->bounds().max().z, c.max.z, 1e-4f);
}

// The closing lambda makes each row's name part of the test name, so names must be unique and use
// only letters, digits or underscores. Box sizes are full sides while the expected corners are
// halves: a width of 2 gives -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(MeshCase{"Cube", Meshes::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      MeshCase{"BevelledCube", Meshes::BevelledCube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      MeshCase{"FlatChamferedBox", [] { return MeshBuilder::ChamferedBox({2, 0.5f, 1}, 0.1f); },
                               {-1, -0.25f, -0.5f}, {1, 0.25f, 0.5f}, true},
                      MeshCase{"FlatRoundedBox", [] { return MeshBuilder::RoundedBox({2, 0.5f, 1}, 0.2f, 4); },
                               {-1, -0.25f, -0.5f}, {1, 0.25f, 0.5f}, true},
                      MeshCase{"Sphere", Meshes::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      MeshCase{"Tile", Meshes::Tile, {-0.5f, 0, -0.5f}, {0.5f, 0.1f, 0.5f}, false},
                      MeshCase{"Quad", Meshes::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, QuadFacesACameraLookingAlongPlusZ) {
  auto q = Meshes::Quad();
  for (const auto& n : q->normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshTest, BlockIsLightOnTrianglesAndCastsAsAPlainCube) {
  // Triangles are what the software renderer pays most for: a block stays at 44, its shadow at 12.
  EXPECT_EQ(Meshes::BevelledCube()->triangles.size(), 44u * 3);
  ASSERT_NE(Meshes::BevelledCube()->shadowMesh, nullptr);
  // Sizes count indices, three to a triangle: six sides of two triangles give 12, or 36 indices.
  EXPECT_EQ(Meshes::BevelledCube()->shadowMesh->triangles.size(), 12u * 3);
}

TEST(MeshTest, SharedMeshesAreMadeOnceSoRenderersBatch) {
  // Compares addresses, so an equal mesh built a second time would fail.
  EXPECT_EQ(Meshes::BevelledCube().get(), Meshes::BevelledCube().get());
  EXPECT_NE(Meshes::BevelledCube()->id(), Meshes::Cube()->id());
}

TEST(MeshTest, RadiusLargerThanTheBoxIsHeldToHalfItsSmallestSide) {
  // The smallest side is 0.2, so the radius of 5 is held to 0.1; rounding any larger could not fit
  // inside the box.
  auto m = MeshBuilder::RoundedBox({1, 0.2f, 1}, 5, 3);
  EXPECT_EQ(m->Validate(), "");
  EXPECT_NEAR(m->bounds().size().y, 0.2f, 1e-4f);
  EXPECT_NEAR(m->bounds().size().x, 1.0f, 1e-4f);
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Index 3 is one past the last of the three vertices, the smallest value that is wrong.
  m.triangles = {0, 1, 3};
  EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
  m.triangles = {0, 1};
  EXPECT_NE(m.Validate().find("multiple of three"), std::string::npos);
  // The triangles are valid again, so the complaint must come from one normal standing against
  // three vertices.
  m.triangles = {0, 1, 2};
  m.normals = {{0, 0, 1}};
  EXPECT_NE(m.Validate().find("normals"), std::string::npos);
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // clockwise seen from -z
  m.triangles = {0, 1, 2};
  m.RecalculateNormals();
  // The edges from the first vertex are (0, 1, 0) and (1, 0, 0); their cross product is (0, 0,
  // -1).
  EXPECT_NEAR(m.normals[0].z, -1, 1e-6f);
}

TEST(BoundsTest, TurnedBoxGrowsToHoldItsCorners) {
  Bounds b{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  Matrix4 m = glm::translate(Matrix4(1), Vector3(3, 0, 0)) * glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3(0, 1, 0));
  Bounds t = b.Transformed(m);
  EXPECT_NEAR(t.center.x, 3, 1e-5f);
  // Each half side of 0.5 adds its share along x: 0.5 * cos 45 + 0.5 * sin 45 = 0.7071. The turn
  // is about y, so the y extent stays 0.5.
  EXPECT_NEAR(t.extents.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(t.extents.y, 0.5f, 1e-5f);
  // Transformed left b as it was, so it still spans -0.5 to 0.5 here; only the side towards the
  // new point moves.
  b.Encapsulate(Vector3(2, 0, 0));
  EXPECT_NEAR(b.max().x, 2, 1e-6f);
  EXPECT_NEAR(b.min().x, -0.5f, 1e-6f);
}

}  // namespace
}  // namespace sb
