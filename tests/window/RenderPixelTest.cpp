// Pixel tests in a real window: draw a small scene, read the frame back and look at what a child would see.
#include <gtest/gtest.h>

#include "platform/Platform.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/gl/GlRenderer.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace sb {
namespace {

constexpr int kW = 320, kH = 240;

struct Pixel {
  int r, g, b;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldConfig cfg;
    cfg.screenWidth = kW;
    cfg.screenHeight = kH;
    cfg.headless = false;
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.releaseUploadedPixels = releaseUploadedPixels_;
    world_ = std::make_unique<World>(cfg, MakeWindowBackend(o));
    QualitySettings::SetQualityLevel(5);
    world_->Step();  // the window backend puts its renderer in place on the first frame
  }
  void TearDown() override { world_.reset(); }

  // Draws the current scene into the back buffer and reads it (rows from the bottom, as screen y).
  void Draw() {
    ASSERT_TRUE(world_->render);
    world_->render();
    glFinish();
    glReadBuffer(GL_BACK);
    pixels_ = gl::ReadPixelsTopDown(0, 0, kW, kH);
  }
  Pixel At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  float Brightness(int x, int y) const {
    Pixel p = At(x, y);
    return (p.r + p.g + p.b) / 3.0f;
  }

  Camera* MakeCamera(Vector3 pos, Vector3 lookAt, Color clear = {0, 0, 0, 1}) {
    auto* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    auto* c = o->AddComponent<Camera>();
    c->clearFlags = Camera::Clear::SolidColor;
    c->backgroundColor = clear;
    o->transform().SetPosition(pos);
    o->transform().LookAt(lookAt);
    return c;
  }
  MeshRenderer* MakeMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                         Vector3 scale = {1, 1, 1}) {
    auto* o = GameObject::Create("Mesh");
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterial = std::move(mat);
    return r;
  }
  Light* MakeSun(Vector3 euler) {
    auto* o = GameObject::Create("Sun");
    auto* l = o->AddComponent<Light>();
    l->shadowStrength = 0.8f;
    o->transform().SetEulerAngles(euler);
    return l;
  }

  std::unique_ptr<World> world_;
  std::vector<uint8_t> pixels_;
  bool releaseUploadedPixels_ = false;
};

TEST_F(WindowTest, ColouredCubeAtTheCentreColoursTheCentrePixel) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeSun({30, 20, 0});
  MakeMesh(Meshes::BevelledCube(), Material::Create(ShaderKind::Standard, {0.9f, 0.15f, 0.1f}), {0, 0, 0});
  Draw();
  Pixel c = At(kW / 2, kH / 2);
  EXPECT_GT(c.r, 120);
  EXPECT_LT(c.g, c.r / 2);
  EXPECT_LT(c.b, c.r / 2);
  Pixel corner = At(2, 2);  // the clear colour around it
  EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

// Each renderer is drawn with only the point lights whose range reaches it: the cube by the light is lit as
// before, the one beyond its range is exactly as it is without any light, and moving the light over swaps them.
TEST_F(WindowTest, PointLightLightsWhatItReachesAndNothingBeyond) {
  MakeCamera({0, 0, -6}, {0, 0, 0});
  auto mat = Material::Create(ShaderKind::Standard, {0.5f, 0.5f, 0.5f});
  MakeMesh(Meshes::Cube(), mat, {-1.5f, 0, 0});
  MakeMesh(Meshes::Cube(), mat, {1.5f, 0, 0});
  const int left = kW / 2 - 55, right = kW / 2 + 55;
  Draw();
  const Pixel darkLeft = At(left, kH / 2), darkRight = At(right, kH / 2);
  auto* o = GameObject::Create("Flash");
  auto* l = o->AddComponent<Light>();
  l->type = LightType::Point;
  l->color = {1, 0.2f, 0.2f};
  l->intensity = 2;
  l->range = 1.5f;
  o->transform().SetPosition({-1.5f, 0, -1.2f});
  Draw();
  EXPECT_GT(At(left, kH / 2).r, darkLeft.r + 40) << "the cube in reach is lit red";
  EXPECT_EQ(At(right, kH / 2).r, darkRight.r) << "the cube out of reach is untouched";
  EXPECT_EQ(At(right, kH / 2).g, darkRight.g);
  o->transform().SetPosition({1.5f, 0, -1.2f});
  Draw();
  EXPECT_EQ(At(left, kH / 2).r, darkLeft.r);
  EXPECT_GT(At(right, kH / 2).r, darkRight.r + 40);
}

TEST(LighterShading, ChosenForSoftwareRasterisersUnlessFullShadingIsAskedFor) {
  EXPECT_TRUE(gl::UseLighterShading("llvmpipe (LLVM 15.0.7, 256 bits)", nullptr));
  EXPECT_TRUE(gl::UseLighterShading("softpipe", nullptr));
  EXPECT_TRUE(gl::UseLighterShading("Software Rasterizer swrast", "0"));
  EXPECT_FALSE(gl::UseLighterShading("llvmpipe (LLVM 15.0.7, 256 bits)", "1"));
  EXPECT_FALSE(gl::UseLighterShading("Some Discrete GPU/PCIe/SSE2", nullptr));
  EXPECT_FALSE(gl::UseLighterShading(nullptr, nullptr));
}

// The renderer's choice in a real window, with STARBLOCKS_FULL_SHADING unset and set to 1: a block whose detail
// map is black and whose normal map points into it draws like the plain block under the lighter shading, and
// much darker under the full one.
class ShadingChoiceTest : public WindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      setenv("STARBLOCKS_FULL_SHADING", "1", 1);
    else
      unsetenv("STARBLOCKS_FULL_SHADING");
    LogRing::Clear();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    unsetenv("STARBLOCKS_FULL_SHADING");
  }
};

TEST_P(ShadingChoiceTest, SoftwareRasteriserDropsNormalAndDetailMapsUnlessFullShadingIsAskedFor) {
  const bool full = GetParam();
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool lighter = gl::UseLighterShading(name, full ? "1" : nullptr);
  EXPECT_EQ(LogRing::Count(lighter ? "Renderer: software rasteriser, lighter block shading"
                                   : "Renderer: full block shading"),
            1)
      << name;
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeSun({30, 20, 0});
  auto plain = Material::Create(ShaderKind::Standard, {0.9f, 0.6f, 0.3f});
  auto* block = MakeMesh(Meshes::BevelledCube(), plain, {0, 0, 0});
  Draw();
  Pixel before = At(kW / 2, kH / 2);
  float plainBrightness = Brightness(kW / 2, kH / 2);
  ASSERT_GT(plainBrightness, 60);
  auto textured = Material::Create(ShaderKind::Standard, {0.9f, 0.6f, 0.3f});
  textured->SetTexture("_DetailAlbedoMap", Texture::Solid(4, 4, {0, 0, 0, 1}));
  textured->SetTexture("_BumpMap", Texture::Solid(4, 4, {0.5f, 0.5f, 0.0f, 1}));
  block->sharedMaterial = textured;
  Draw();
  Pixel after = At(kW / 2, kH / 2);
  if (lighter) {
    EXPECT_NEAR(after.r, before.r, 2);
    EXPECT_NEAR(after.g, before.g, 2);
    EXPECT_NEAR(after.b, before.b, 2);
  } else {
    EXPECT_LT(Brightness(kW / 2, kH / 2), plainBrightness / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Env, ShadingChoiceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "FullShadingSet" : "Unset"; });

TEST_F(WindowTest, MeshWithIndicesPastItsVerticesIsSkippedWithAWarning) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto bad = std::make_shared<Mesh>();
  bad->name = "Broken";
  bad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};
  bad->triangles = {0, 1, 2, 0, 2, 9000};
  bad->RecalculateNormals();
  bad->MarkChanged();
  MakeMesh(bad, Material::Create(ShaderKind::Unlit, {1, 1, 1}), {0, 0, 0});
  Draw();
  EXPECT_EQ(At(kW / 2, kH / 2).r, 0);
  EXPECT_TRUE(LogRing::ContainsSubstring("the mesh \"Broken\" is not drawn: a triangle index is out of range"));
  // Mended, it is drawn.
  bad->triangles = {0, 1, 2};
  bad->MarkChanged();
  Draw();
  EXPECT_GT(Brightness(kW / 2 - 10, kH / 2 - 10), 250);
}

TEST_F(WindowTest, FacesTowardsTheLightAreBrighterThanFacesAway) {
  // Seen from the front-left above, lit from the left: the left face beats the right face, and the block's
  // faces are all drawn (no face culled by a wrong winding).
  MakeCamera({0, 3, -4}, {0, 0, 0});
  MakeSun({0, 90, 0});  // shining along +x: the -x face is lit
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Standard, {0.8f, 0.8f, 0.8f}), {0, 0, 0}, {1.5f, 1.5f, 1.5f});
  Draw();
  auto* cam = Camera::main();
  Vector3 front = cam->WorldToScreenPoint({0, 0, -0.76f});
  Vector3 top = cam->WorldToScreenPoint({0, 0.76f, 0});
  EXPECT_GT(Brightness(static_cast<int>(front.x), static_cast<int>(front.y)), 20) << "front face drawn";
  EXPECT_GT(Brightness(static_cast<int>(top.x), static_cast<int>(top.y)), 20) << "top face drawn";
  // A sun along +x lights no face seen here more than ambient; a sun from above lights the top face.
  float unlitTop = Brightness(static_cast<int>(top.x), static_cast<int>(top.y));
  GameObject::Find("Sun")->transform().SetEulerAngles({90, 0, 0});
  Draw();
  EXPECT_GT(Brightness(static_cast<int>(top.x), static_cast<int>(top.y)), unlitTop + 40);
}

struct ShadowCase {
  const char* name;
  int quality;
  bool receive;
  bool expectShadow;
  int step = 0;  // the quality step (2 and below read the map with one texel)
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class ShadowTest : public WindowTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, ABlockDarkensTheTileBeneathItOnlyWhenShadowsAreOn) {
  const ShadowCase& c = GetParam();
  QualitySettings::SetQualityLevel(c.quality);
  QualitySettings::SetQualityStep(c.step);
  // Looking straight down on a big tile; a block floats above it, lit at a slant so its shadow falls beside it.
  auto* cam = MakeCamera({0, 10, 0}, {0, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 3;
  cam->transform().SetEulerAngles({90, 0, 0});
  MakeSun({55, 0, 0});  // down and towards +z
  auto* tile = MakeMesh(Meshes::Tile(), Material::Create(ShaderKind::Tile, {0.7f, 0.75f, 0.95f}), {0, 0, 0}, {5, 1, 5});
  tile->receiveShadows = c.receive;
  MakeMesh(Meshes::BevelledCube(), Material::Create(ShaderKind::Standard, {1, 0.8f, 0.2f}), {0, 1.2f, 0},
           {0.8f, 0.8f, 0.8f});
  Draw();
  // The shadow lands about 1.1 / tan(55) = 0.77 units further along +z; compare with the mirror spot along -z.
  Vector3 shadowSpot = cam->WorldToScreenPoint({0, 0.1f, 0.85f});
  Vector3 litSpot = cam->WorldToScreenPoint({0, 0.1f, -1.3f});
  float inShadow = Brightness(static_cast<int>(shadowSpot.x), static_cast<int>(shadowSpot.y));
  float inLight = Brightness(static_cast<int>(litSpot.x), static_cast<int>(litSpot.y));
  ASSERT_GT(inLight, 60) << "the tile is drawn and lit";
  if (c.expectShadow)
    EXPECT_LT(inShadow, inLight * 0.8f) << c.name;
  else
    EXPECT_NEAR(inShadow, inLight, inLight * 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowTest,
                         ::testing::Values(ShadowCase{"good quality", 5, true, true},
                                           ShadowCase{"fast quality has no shadows", 0, true, false},
                                           ShadowCase{"a tile that receives none", 5, false, false},
                                           ShadowCase{"hard-edged shadows on the lowest step", 5, true, true, 4}),
                         [](const auto& info) {
                           return std::string(info.param.quality ? (info.param.receive ? "Good" : "NotReceiving")
                                                                 : "Fast") +
                                  (info.param.step ? "Step" + std::to_string(info.param.step) : "");
                         });

// The shadow map and the shafts are kept from frame to frame while nothing moves: they must follow what does.
TEST_F(WindowTest, KeptShadowFollowsABlockThatMovesAfterStillFrames) {
  auto* cam = MakeCamera({0, 10, 0}, {0, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 3;
  cam->transform().SetEulerAngles({90, 0, 0});
  auto* sun = MakeSun({55, 0, 0});
  MakeMesh(Meshes::Tile(), Material::Create(ShaderKind::Tile, {0.7f, 0.75f, 0.95f}), {0, 0, 0}, {5, 1, 5});
  auto* block = MakeMesh(Meshes::BevelledCube(), Material::Create(ShaderKind::Standard, {1, 0.8f, 0.2f}),
                         {-1.2f, 1.2f, 0}, {0.8f, 0.8f, 0.8f});
  auto brightnessAt = [&](Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return Brightness(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const Vector3 leftShadow{-1.2f, 0.1f, 0.85f}, rightShadow{1.2f, 0.1f, 0.85f};
  Draw();
  Draw();  // a still frame: the map is kept
  float leftDark = brightnessAt(leftShadow), rightLit = brightnessAt(rightShadow);
  ASSERT_LT(leftDark, rightLit * 0.8f) << "the shadow beside the block";
  block->transform().SetPosition({1.2f, 1.2f, 0});
  Draw();
  EXPECT_LT(brightnessAt(rightShadow), brightnessAt(leftShadow) * 0.8f) << "the shadow moved with the block";
  sun->transform().SetEulerAngles({55, 180, 0});  // the sun turns round: the shadow falls the other way
  Draw();
  EXPECT_LT(brightnessAt({1.2f, 0.1f, -0.85f}), brightnessAt(rightShadow) * 0.8f) << "the shadow follows the sun";
}

TEST_F(WindowTest, KeptLightShaftsFollowTheirOccluders) {
  auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->lightShaftIntensity = 3;
  MakeSun({20, 180, 0});
  auto* wall = MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Unlit, {0, 0, 0}), {0, 0, 0}, {2, 2, 0.2f});
  auto total = [&] {
    Draw();
    double sum = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) sum += pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
    return sum;
  };
  double blocked = total();
  EXPECT_NEAR(total(), blocked, blocked * 0.001) << "a still frame looks the same";
  wall->transform().SetPosition({0, -2.5f, 0});  // out of the sun's way
  EXPECT_GT(total(), blocked * 1.05) << "the shafts pour through where the wall stood";
}

TEST_F(WindowTest, TransparentQuadBlendsWithWhatIsBehind) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Unlit, {1, 0, 0}), {0, 0, 2}, {20, 20, 0.1f});
  auto glass = Material::Create(ShaderKind::Unlit, {0, 0, 1, 0.5f});
  glass->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  glass->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  glass->SetInt("_ZWrite", 0);
  glass->SetRenderQueue(RenderQueue::Transparent);
  MakeMesh(Meshes::Quad(), glass, {0, 0, 0}, {2, 2, 1});
  Draw();
  Pixel c = At(kW / 2, kH / 2);
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_LE(c.g, 2);
  EXPECT_NEAR(c.b, 128, 3);
  Pixel side = At(5, kH / 2);  // only the red wall there
  EXPECT_GT(side.r, 250);
  EXPECT_LE(side.b, 2);
}

TEST_F(WindowTest, TransparentRenderersDrawBackToFront) {
  // Half-red near, half-blue far, over black: drawn far first the red ends up on top.
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto glass = [](Color c) {
    auto m = Material::Create(ShaderKind::Unlit, c);
    m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
    m->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
    m->SetInt("_ZWrite", 0);
    m->SetRenderQueue(RenderQueue::Transparent);
    return m;
  };
  MakeMesh(Meshes::Quad(), glass({1, 0, 0, 0.5f}), {0, 0, 0}, {2, 2, 1});  // made first, but nearer
  MakeMesh(Meshes::Quad(), glass({0, 0, 1, 0.5f}), {0, 0, 1}, {3, 3, 1});
  Draw();
  Pixel c = At(kW / 2, kH / 2);
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_NEAR(c.b, 64, 3);
}

TEST_F(WindowTest, SpritesFollowTheirSortingOrderAndLinesAndLabelsDraw) {
  auto* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 2.4f;  // 100 pixels a unit
  auto sprite = [](Color c, Vector3 pos, int order) {
    auto* o = GameObject::Create("Sprite");
    o->transform().SetPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture::Solid(100, 100, c));
    sr->sortingOrder = order;
    return sr;
  };
  sprite({1, 0, 0, 1}, {-0.8f, 0.5f, 0}, 2);
  sprite({0, 1, 0, 1}, {-0.5f, 0.5f, 0}, 1);  // overlaps the red one, drawn beneath it
  auto* lineObj = GameObject::Create("Line");
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->SetPositions({{-1.5f, -0.6f, 0}, {1.5f, -0.6f, 0}});
  line->startWidth = line->endWidth = 0.1f;
  line->startColor = line->endColor = {0, 0, 1, 1};
  auto* labelObj = GameObject::Create("Label");
  labelObj->transform().SetPosition({0.9f, 0.5f, 0});
  auto* label = labelObj->AddComponent<TextMesh>();
  label->text = "Åäö ñ";
  label->fontSize = 40;
  label->characterSize = 0.1f;  // 40 pixels of font make 0.4 units: 20 screen pixels here
  label->color = Color::white();
  Draw();
  auto px = [&](Vector3 world) {
    Vector3 p = cam->WorldToScreenPoint(world);
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Pixel overlap = px({-0.4f, 0.5f, 0});
  EXPECT_GT(overlap.r, 250) << "order 2 on top of order 1";
  EXPECT_LT(overlap.g, 5);
  EXPECT_GT(px({-0.1f, 0.5f, 0}).g, 250) << "the green sprite shows beside it";
  EXPECT_GT(px({0, -0.6f, 0}).b, 250) << "the line";
  EXPECT_EQ(px({0, -0.75f, 0}).b, 0) << "the line is 0.1 wide";
  Vector3 l0 = cam->WorldToScreenPoint({0.9f, 0.2f, 0}), l1 = cam->WorldToScreenPoint({2.2f, 0.8f, 0});
  int labelPixels = 0;
  for (int y = static_cast<int>(l0.y); y < static_cast<int>(l1.y); ++y)
    for (int x = static_cast<int>(l0.x) - 40; x < std::min(static_cast<int>(l1.x), kW); ++x)
      if (Brightness(x, y) > 100) ++labelPixels;
  EXPECT_GT(labelPixels, 40) << "the label's letters";
}

TEST_F(WindowTest, LightShaftsBrightenTheViewOnlyWhenTheyHaveAnIntensity) {
  auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeSun({20, 180, 0});  // shining back towards the camera: the sun is in view
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Standard, {0.3f, 0.3f, 0.3f}), {0, 0, 0});
  auto total = [&] {
    Draw();
    double sum = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) sum += pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
    return sum;
  };
  double without = total();
  cam->lightShaftIntensity = 3;
  double with = total();
  EXPECT_GT(with, without * 1.2);
  QualitySettings::SetQualityLevel(0);
  EXPECT_NEAR(total(), without, without * 0.01) << "no shafts at the fast quality level";
}

// Each quality step shows the same scene: the shafts go first, the 3D scene may be drawn smaller and scaled up,
// and meshes standing in screen pixels stay sharp at every step.
TEST_F(WindowTest, QualityStepsShowTheSameSceneAndKeepScreenPixelMeshesSharp) {
  auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->lightShaftIntensity = 3;
  MakeSun({20, 180, 0});  // shining back towards the camera: the sun is in view
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Unlit, {0.9f, 0.1f, 0.1f}), {0, 0, 0});
  auto* canvas = CreateCanvas("Canvas3D", Canvas::RenderMode::PixelSpace3D);
  auto* marker = GameObject::Create("Marker", &canvas->transform());
  marker->transform().SetPosition({60, 60, 0});
  marker->transform().SetLocalScale({40, 40, 40});  // covers x and y from 40 to 80
  auto* r = marker->AddComponent<MeshRenderer>();
  r->mesh = Meshes::Cube();
  r->sharedMaterial = Material::Create(ShaderKind::Unlit, {0, 0, 1});
  struct Frame {
    double total = 0;
    int red = 0;
  };
  auto draw = [&](int step) {
    QualitySettings::SetQualityStep(step);
    Draw();
    Frame f;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Pixel p = At(x, y);
        f.total += p.r + p.g + p.b;
        if (p.r > 150 && p.g < p.r / 2 && p.b < p.r / 2) ++f.red;
      }
    return f;
  };
  Frame full = draw(0), noShafts = draw(1);
  EXPECT_GT(full.total, noShafts.total * 1.1) << "step 1 leaves the shafts out";
  ASSERT_GT(noShafts.red, 1000) << "the red block is in view";
  for (int step = 1; step < QualitySettings::kQualitySteps; ++step) {
    SCOPED_TRACE(step);
    Frame f = draw(step);
    EXPECT_NEAR(f.red, noShafts.red, noShafts.red * 0.1) << "the block as big and in the same place";
    Pixel centre = At(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(At(2, kH - 3).r, 30) << "the clear colour round it, up to the window's edge";
    // The marker's edges in screen pixels: blue right inside, none right outside.
    EXPECT_GT(At(41, 60).b, 250);
    EXPECT_GT(At(79, 60).b, 250);
    EXPECT_LT(At(38, 60).b, 10);
    EXPECT_LT(At(82, 60).b, 10);
  }
  // Back at the full look, with the smaller scene's picture let go, the frame is the first one again.
  const Frame again = draw(0);
  EXPECT_NEAR(again.total, full.total, full.total * 0.01);
  EXPECT_EQ(again.red, full.red);
}

TEST_F(WindowTest, PremultipliedTransparentGridMaterialLetsTheBackdropThrough) {
  // The grid's transparent mode: premultiplied colour, source blend One, destination OneMinusSrcAlpha.
  MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1});
  auto grid = Material::Create(ShaderKind::Unlit, {1, 0, 0, 0.25f});
  grid->SetFloat("_Mode", 0);
  grid->SetInt("_SrcBlend", 1);
  grid->SetInt("_DstBlend", 10);
  grid->SetInt("_ZWrite", 0);
  grid->DisableKeyword("_ALPHATEST_ON");
  grid->DisableKeyword("_ALPHABLEND_ON");
  grid->EnableKeyword("_ALPHAPREMULTIPLY_ON");
  grid->SetRenderQueue(3000);
  MakeMesh(Meshes::Quad(), grid, {0, 0, 0}, {4, 4, 1});
  Draw();
  Pixel c = At(kW / 2, kH / 2);
  EXPECT_NEAR(c.r, 64, 3);   // 1 * 0.25 premultiplied
  EXPECT_NEAR(c.g, 191, 3);  // green * (1 - 0.25)
}

TEST_F(WindowTest, MeshOnThePixelSpaceCanvasStandsInScreenPixelsOverTheWorld) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Unlit, {0, 1, 0}), {0, 0, 0}, {20, 20, 1});  // fills the view
  auto* canvas = CreateCanvas("Canvas3D", Canvas::RenderMode::PixelSpace3D);
  auto* cube = GameObject::Create("Cube", &canvas->transform());
  cube->transform().SetPosition({100, 60, 0});
  cube->transform().SetLocalScale({40, 40, 40});
  cube->transform().SetEulerAngles({20, 30, 0});
  auto* r = cube->AddComponent<MeshRenderer>();
  r->mesh = Meshes::BevelledCube();
  r->sharedMaterial = Material::Create(ShaderKind::Unlit, {0, 0, 1});
  Draw();
  Pixel at = At(100, 60);
  EXPECT_GT(at.b, 250);
  EXPECT_LE(at.g, 2);
  Pixel away = At(200, 160);
  EXPECT_GT(away.g, 250);
}

TEST_F(WindowTest, PixelSpacePanelsAreBehindTheirMeshesAndTheInterfaceOnTop) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto* canvas = CreateCanvas("Canvas3D", Canvas::RenderMode::PixelSpace3D);
  auto* cube = GameObject::Create("Cube", &canvas->transform());
  cube->transform().SetPosition({160, 120, 0});
  cube->transform().SetLocalScale({60, 60, 60});
  auto* r = cube->AddComponent<MeshRenderer>();
  r->mesh = Meshes::Cube();
  r->sharedMaterial = Material::Create(ShaderKind::Unlit, {0, 0, 1});
  SetPixelSpacePainter([](Draw2D& d) { d.Quad({100, 60, 120, 120}, {1, 0, 0, 1}); });  // a panel behind the cube
  SetInterfacePainter([](Draw2D& d) { d.Quad({150, 110, 20, 20}, {0, 1, 0, 1}); });    // a badge over it
  Draw();
  SetPixelSpacePainter(nullptr);
  SetInterfacePainter(nullptr);
  EXPECT_GT(At(140, 100).b, 250) << "the cube covers the panel";
  EXPECT_GT(At(105, 65).r, 250) << "the panel shows around the cube";
  EXPECT_GT(At(160, 120).g, 250) << "the interface is on top";
}

TEST_F(WindowTest, ToolkitPaintsPixelSpacePanelsBehindTheirMeshesAndOverlaysOnTop) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto place = [](GameObject* o, Rect r, Color c) {
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {r.width, r.height};
    rt->SetAnchoredPosition({r.x, r.y});
    o->AddComponent<Image>()->color = c;
  };
  auto* shop = CreateCanvas("Shop", Canvas::RenderMode::PixelSpace3D, 5);  // sorted above the overlay
  place(CreateUiObject("Column", shop), {100, 60, 120, 120}, {1, 0, 0, 1});
  auto* cube = GameObject::Create("StyleCube", &shop->transform());
  cube->transform().SetPosition({160, 120, 0});
  cube->transform().SetLocalScale({60, 60, 60});
  auto* r = cube->AddComponent<MeshRenderer>();
  r->mesh = Meshes::Cube();
  r->sharedMaterial = Material::Create(ShaderKind::Unlit, {0, 0, 1});
  auto* hud = CreateCanvas("Hud", Canvas::RenderMode::Overlay, 0);
  place(CreateUiObject("Badge", hud), {150, 110, 20, 20}, {0, 1, 0, 1});
  world_->Step();
  Draw();
  EXPECT_GT(At(140, 100).b, 250) << "the cube stands in front of its column's panel";
  EXPECT_GT(At(105, 65).r, 250) << "the panel shows around the cube";
  EXPECT_GT(At(160, 120).g, 250) << "the flat interface is on top";
  EXPECT_LT(At(10, 10).r + At(10, 10).g + At(10, 10).b, 10) << "nothing drawn outside them";
}

// The window's text input (a phone's on-screen keyboard) is open only while a text field has the focus.
TEST_F(WindowTest, TextInputFollowsTheFocusedField) {
  auto* canvas = CreateCanvas("Canvas");
  auto* go = CreateUiObject("NameInput", canvas);
  auto* shown = CreateUiObject("Text", go);
  auto* field = go->AddComponent<InputField>();
  field->textComponent.Reset(shown->AddComponent<Text>());
  world_->Step();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the focus";
  field->ActivateInputField();
  world_->Step();
  EXPECT_TRUE(SDL_IsTextInputActive());
  field->DeactivateInputField();
  world_->Step();
  EXPECT_FALSE(SDL_IsTextInputActive());
  field->ActivateInputField();
  world_->Step();
  go->SetActive(false);  // a hidden field lets the focus go
  world_->Step();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, SpaceBackdropIsDeepBlueWithStars) {
  auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->clearFlags = Camera::Clear::SpaceBackdrop;
  Draw();
  int blue = 0, stars = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Pixel p = At(x, y);
      if (p.b > p.r && p.b > p.g && p.b > 30) ++blue;
      if (p.r > 150 && p.g > 150 && p.b > 150) ++stars;
    }
  EXPECT_GT(blue, kW * kH / 4 * 9 / 10);
  EXPECT_GT(stars, 0);
}

// A scene's first frame comes after its drawing was readied on another thread while the scene was built and
// its pictures were painted ahead: it is the whole scene, the same as every frame after it, and each picture is
// painted once.
TEST_F(WindowTest, FirstFrameOfABuiltSceneIsWholeAndTheSameAsTheNext) {
  int paints = 0;
  auto orange = Texture::Painted(16, 16, [&] {
    ++paints;
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = 128, px[i + 2] = 0;
    return px;
  });
  SceneManager::Register(7, "Readied", [&] {
    auto* cam = MakeCamera({2, 3, -5}, {0, 0, 0});
    cam->clearFlags = Camera::Clear::SpaceBackdrop;
    MakeSun({50, 30, 0});
    MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Standard, {0.2f, 0.8f, 0.3f}), {0, 0.5f, 0});
    MakeMesh(Meshes::Tile(), Material::Create(ShaderKind::Tile, {0.9f, 0.9f, 1}), {0, 0, 0}, {4, 1, 4});
    SetInterfacePainter([&](Draw2D& d) {
      d.RoundedQuad({10, 10, 60, 30}, 8, {1, 1, 1, 1});
      d.Quad({kW - 50.0f, kH - 50.0f, 40, 40}, Color::white(), orange.get());
      d.Text("Hello", {80, 10, 120, 30}, TextStyle{});
    });
  });
  SceneManager::LoadScene(7);
  world_->Step();  // built at the end of this frame
  Draw();          // its first frame
  const std::vector<uint8_t> first = pixels_;
  EXPECT_EQ(paints, 1);
  Pixel p = At(kW - 30, kH - 30);
  EXPECT_GT(p.r, 240);
  EXPECT_NEAR(p.g, 128, 8);
  EXPECT_GT(At(40, 25).r, 240) << "the plain rounded shape is white";
  Draw();
  EXPECT_TRUE(pixels_ == first) << "the second frame differs from the first";
  EXPECT_EQ(paints, 1);
  SetInterfacePainter(nullptr);
}

// ---- the interface painter ----

class PainterTest : public WindowTest {
 protected:
  void Paint(std::function<void(Draw2D&)> painter) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    SetInterfacePainter(std::move(painter));
    Draw();
    SetInterfacePainter(nullptr);
  }
  int CountLit(const Rect& r, bool inside) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        bool in = r.Contains({x + 0.5f, y + 0.5f});
        Pixel p = At(x, y);
        if (in == inside && p.r + p.g + p.b > 60) ++n;
      }
    return n;
  }
};

TEST_F(PainterTest, AnchoredImageCoversExactlyTheRectanglesPixels) {
  // Through the toolkit: an image anchored at the lower-left corner, placed by its pivot.
  auto* canvas = CreateCanvas("Canvas");
  auto* img = CreateUiObject("Box", canvas);
  auto* rt = img->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->sizeDelta = {40, 30};
  rt->SetAnchoredPosition({10, 20});
  img->AddComponent<Image>()->color = {1, 1, 0, 1};
  MakeCamera({0, 0, -5}, {0, 0, 0});
  Draw();
  const Rect box{10, 20, 40, 30};
  EXPECT_EQ(CountLit(box, true), 40 * 30);
  EXPECT_EQ(CountLit(box, false), 0);
  EXPECT_GT(At(10, 20).r, 250);
  EXPECT_GT(At(49, 49).g, 250);
  EXPECT_EQ(At(9, 20).r, 0);
  EXPECT_EQ(At(50, 49).r, 0);
  EXPECT_EQ(At(10, 50).r, 0);
}

TEST_F(PainterTest, HalfRadialFillCoversHalf) {
  const Rect box{60, 40, 100, 100};
  Paint([&](Draw2D& d) { d.RadialQuad(box, Color::white(), nullptr, 0.5f, FillOrigin::Bottom, true); });
  int lit = CountLit(box, true);
  EXPECT_NEAR(lit, 5000, 100);  // a diagonal row of half-covered pixels either way
  EXPECT_EQ(CountLit(box, false), 0);
  // Clockwise from the bottom: the left half.
  EXPECT_GT(At(80, 90).r, 250);
  EXPECT_EQ(At(140, 90).r, 0);
}

TEST_F(PainterTest, TextDrawsGlyphPixelsInsideItsRectangleOnly) {
  const Rect box{10, 50, 300, 140};  // room for the two lines the text wraps to
  TextStyle st;
  st.fontSizePx = 30;
  st.color = Color::white();
  Paint([&](Draw2D& d) { d.Text("Hyvää yötä! ¡Año niño!", box, st); });
  EXPECT_GT(CountLit(box, true), 300);
  EXPECT_EQ(CountLit(box, false), 0);
}

TEST_F(PainterTest, ClipRectangleCutsWhatIsDrawnInsideIt) {
  Paint([&](Draw2D& d) {
    d.PushClip({0, 0, 100, 240});
    d.Quad({50, 50, 100, 100}, Color::white());
    d.PopClip();
  });
  EXPECT_EQ(CountLit({50, 50, 50, 100}, true), 50 * 100);
  EXPECT_EQ(CountLit({50, 50, 50, 100}, false), 0);
}

TEST_F(PainterTest, TranslucentInterfaceQuadBlendsOverTheOneBelow) {
  Paint([&](Draw2D& d) {
    d.Quad({0, 0, 100, 100}, {1, 0, 0, 1});
    d.Quad({0, 0, 100, 100}, {0, 0, 1, 0.5f});
  });
  Pixel p = At(50, 50);
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.b, 128, 2);
}

TEST_F(PainterTest, FinePictureShownSmallReadsAsItsAverageColour) {
  // A 64 x 64 checker of single black and white pixels, shown 8 pixels across: the smaller picture levels
  // must hold the average, not one of the two colours.
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t v = (x + y) % 2 ? 255 : 0;
      uint8_t* p = &px[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  auto checker = Texture::FromPixels(64, 64, px);
  Paint([&](Draw2D& d) { d.Quad({20, 20, 8, 8}, Color::white(), checker.get()); });
  for (int y = 21; y < 27; ++y)
    for (int x = 21; x < 27; ++x) EXPECT_NEAR(Brightness(x, y), 128, 12) << x << "," << y;
}

class ReleasingPainterTest : public PainterTest {
 protected:
  void SetUp() override {
    releaseUploadedPixels_ = true;
    PainterTest::SetUp();
  }
};

TEST_F(ReleasingPainterTest, PictureThatNeedNotKeepItsPixelsLetsThemGoOnceDrawnAndStillShows) {
  auto red = Texture::Solid(8, 8, {1, 0, 0, 1}), green = Texture::Solid(8, 8, {0, 1, 0, 1});
  red->keepPixels = false;
  Paint([&](Draw2D& d) {
    d.Quad({10, 10, 40, 40}, Color::white(), red.get());
    d.Quad({60, 10, 40, 40}, Color::white(), green.get());
  });
  EXPECT_GT(At(30, 30).r, 250);
  EXPECT_GT(At(80, 30).g, 250);
  EXPECT_FALSE(red->hasPixels());
  EXPECT_EQ(red->GetPixel(0, 0).a, 0.0f);  // nothing to read, and no read past the end
  EXPECT_TRUE(green->hasPixels());
  // New pixels of the same size still go in.
  red->SetPixels(std::vector<uint8_t>(8 * 8 * 4, 255));
  EXPECT_TRUE(red->hasPixels());
}

TEST_F(ReleasingPainterTest, PaintedPictureIsPaintedWhenFirstDrawnAndLetGoOnceUploaded) {
  int paints = 0;
  auto blue = Texture::Painted(8, 8, [&] {
    ++paints;
    std::vector<uint8_t> px(8 * 8 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = px[i + 3] = 255;
    return px;
  });
  blue->keepPixels = false;
  EXPECT_EQ(paints, 0);
  Paint([&](Draw2D& d) { d.Quad({10, 10, 40, 40}, Color::white(), blue.get()); });
  EXPECT_GT(At(30, 30).b, 250);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(blue->pixelsMade());
  Paint([&](Draw2D& d) { d.Quad({10, 10, 40, 40}, Color::white(), blue.get()); });
  EXPECT_GT(At(30, 30).b, 250);
  EXPECT_EQ(paints, 1) << "drawn again from the renderer's copy";
  EXPECT_EQ(blue->GetPixel(0, 0).b, 1.0f) << "read, it is painted again";
}

// ---- screenshots ----

TEST_F(WindowTest, ScreenshotSavesTheLastFrameAsPng) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeMesh(Meshes::Cube(), Material::Create(ShaderKind::Unlit, {0, 0.5f, 1}), {0, 0, 0}, {2, 2, 2});
  world_->Step();
  std::string path = ::testing::TempDir() + "/starblocks_shot_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(world_->backend()->Screenshot(path));
  int w = 0, h = 0, n = 0;
  uint8_t* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  const uint8_t* centre = &px[((h / 2) * w + w / 2) * 4];
  EXPECT_LE(centre[0], 2);
  EXPECT_NEAR(centre[1], 128, 2);
  EXPECT_GE(centre[2], 253);
  const uint8_t* top = &px[(2 * w + 2) * 4];  // row 2 from the top: the clear colour, not flipped
  EXPECT_EQ(top[2], 0);
  stbi_image_free(px);
  std::remove(path.c_str());
  EXPECT_FALSE(world_->backend()->Screenshot("/nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace sb
