// The radial fill of interface images, and the other plain pieces of the renderer components.
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/render/Draw2DGeometry.hpp"

#include <gtest/gtest.h>

namespace sb {
namespace {

using draw2d::FanArea;
using draw2d::RadialFan;

// Whether a point lies inside the fan (a star-shaped polygon around its first point).
bool InFan(const std::vector<Vector2>& fan, Vector2 p) {
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    Vector2 a = fan[0], b = fan[i], c = fan[i + 1];
    auto side = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(RadialFillTest, CoveredAreaIsTheFillOfTheRectangleFromEveryOrigin) {
  // The fill is a fraction of the turn; in eighths of a turn from a side's middle it is also that fraction of
  // the area, on any rectangle.
  const Rect r{10, 20, 200, 100};
  for (FillOrigin o : {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left})
    for (bool cw : {true, false})
      for (float fill : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f})
        EXPECT_NEAR(FanArea(RadialFan(r, fill, o, cw)), fill * r.width * r.height, 1.0f)
            << "origin " << static_cast<int>(o) << " clockwise " << cw << " fill " << fill;
}

TEST(RadialFillTest, SweepStartsAtTheOriginAndTurnsTheRightWay) {
  const Rect sq{0, 0, 100, 100};
  // A tenth of the turn ends 36 degrees round from straight down.
  auto tenth = RadialFan(sq, 0.1f, FillOrigin::Bottom, false);
  Vector2 end = tenth.back() - tenth.front();
  EXPECT_NEAR(std::atan2(end.x, -end.y) * Mathf::Rad2Deg, 36.0f, 0.01f);
  // A quarter clockwise from the bottom covers the lower left; counter-clockwise the lower right.
  auto cw = RadialFan(sq, 0.25f, FillOrigin::Bottom, true);
  EXPECT_TRUE(InFan(cw, {25, 25}));
  EXPECT_FALSE(InFan(cw, {75, 25}));
  auto ccw = RadialFan(sq, 0.25f, FillOrigin::Bottom, false);
  EXPECT_TRUE(InFan(ccw, {75, 25}));
  EXPECT_FALSE(InFan(ccw, {25, 25}));
  // Half from the top, clockwise: the right half.
  auto top = RadialFan(sq, 0.5f, FillOrigin::Top, true);
  EXPECT_TRUE(InFan(top, {80, 50}));
  EXPECT_FALSE(InFan(top, {20, 50}));
}

TEST(RadialFillTest, OutOfRangeFillsAreHeldToNothingOrAll) {
  const Rect sq{0, 0, 10, 10};
  EXPECT_TRUE(RadialFan(sq, -0.5f, FillOrigin::Bottom, true).empty());
  EXPECT_TRUE(RadialFan(sq, std::nanf(""), FillOrigin::Bottom, true).empty());
  EXPECT_NEAR(FanArea(RadialFan(sq, 3.0f, FillOrigin::Left, false)), 100, 1e-3f);
}

TEST(LineRendererTest, RibbonRunsThroughThePointsWithItsWidthsAndFacesTheEye) {
  Harness h;
  auto* o = GameObject::Create("Curve");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  line->startWidth = 0.2f;
  line->endWidth = 0.6f;
  line->startColor = Color::red();
  line->endColor = Color::blue();
  Mesh ribbon;
  Vector3 eye{1, 0, -5};
  line->BuildRibbon(eye, ribbon);
  ASSERT_EQ(ribbon.vertices.size(), 6u);
  EXPECT_EQ(ribbon.Validate(), "");
  EXPECT_NEAR(glm::length(ribbon.vertices[1] - ribbon.vertices[0]), 0.2f, 1e-5f);
  EXPECT_NEAR(glm::length(ribbon.vertices[5] - ribbon.vertices[4]), 0.6f, 1e-5f);
  EXPECT_EQ(ribbon.colors.front(), Color::red());
  EXPECT_EQ(ribbon.colors.back(), Color::blue());
  for (size_t t = 0; t < ribbon.triangles.size(); t += 3) {
    Vector3 a = ribbon.vertices[ribbon.triangles[t]], b = ribbon.vertices[ribbon.triangles[t + 1]],
            c = ribbon.vertices[ribbon.triangles[t + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), eye - a), 0);
  }
  // Points in the object's own space move with it.
  line->useWorldSpace = false;
  o->transform().SetPosition({0, 3, 0});
  line->BuildRibbon(eye, ribbon);
  EXPECT_NEAR(ribbon.vertices[0].y, 3, 0.2f);
  // Out-of-range indices are ignored rather than written past the end.
  line->SetPosition(7, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(-1), Vector3(0));
}

TEST(TextureTest, PixelsMustMatchTheSize) {
  EXPECT_THROW(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
  EXPECT_THROW(Texture::FromPixels(0, 2, {}), std::invalid_argument);
  auto t = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  EXPECT_EQ(t->GetPixel(1, 0), Color(0, 0, 1, 128 / 255.0f));
  EXPECT_EQ(t->GetPixel(-3, 9), t->GetPixel(0, 0)) << "reads clamp to the edge";
  uint32_t v = t->version();
  EXPECT_THROW(t->SetPixels(std::vector<uint8_t>(4)), std::invalid_argument);
  t->SetPixels(std::vector<uint8_t>(8, 7));
  EXPECT_NE(t->version(), v);
}

TEST(SpriteTest, WholeTextureByDefaultAndSizeInWorldUnits) {
  auto s = Sprite::Create(Texture::Solid(200, 100, Color::white()));
  EXPECT_EQ(s->rect().width, 200);
  EXPECT_FLOAT_EQ(s->aspect(), 2.0f);
  EXPECT_EQ(s->size(), Vector2(2, 1));
  auto part = Sprite::Create(Texture::Solid(200, 100, Color::white()), {50, 0, 100, 50});
  EXPECT_FLOAT_EQ(part->uv().x, 0.25f);
  EXPECT_FLOAT_EQ(part->uv().height, 0.5f);
}

TEST(SortingLayerTest, LayersDrawInTheOrderTheyWereAdded) {
  SortingLayer::Add("Background");
  SortingLayer::Add("Foreground");
  SortingLayer::Add("Background");  // again: keeps its place
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0);
  EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"), SortingLayer::GetLayerValueFromName("Foreground"));
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("NoSuchLayer"), 0);
}

}  // namespace
}  // namespace sb
