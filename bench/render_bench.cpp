// The renderer's costs: text layout and mesh building on the CPU, and whole frames of a heavy scene in a real
// window (300 blocks on a 10 x 10 grid, soft shadows, light shafts, an interface). The window cases need a display
// (run under xvfb-run -a -s "-screen 0 1920x1080x24"); without one they are skipped.
#include "platform/Platform.hpp"
#include "platform/Harness.hpp"
#include "platform/render/Font.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace sb;

void BM_TextLayout(benchmark::State& state) {
  Harness h;
  text::Font* font = text::Font::Default();
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  TextStyle st;
  st.fontSizePx = static_cast<int>(state.range(0));
  font->LayOut("Hello! Hyvää päivää! ¡Hola, niños!", {0, 0, 800, 200}, st);  // glyphs in the atlas
  for (auto _ : state) benchmark::DoNotOptimize(font->LayOut("Hello! Hyvää päivää! ¡Hola, niños!", {0, 0, 800, 200}, st));
}
BENCHMARK(BM_TextLayout)->Arg(24)->Arg(64);

void BM_BevelledCubeMesh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MeshBuilder::RoundedBox({1, 1, 1}, 0.08f, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BevelledCubeMesh)->Arg(1)->Arg(3);

// A window with the heavy scene; quality and light shafts by argument.
void BM_Frame300Blocks(benchmark::State& state) {
  const int w = 1920, h = 1080;
  WorldConfig cfg;
  cfg.screenWidth = w;
  cfg.screenHeight = h;
  cfg.headless = false;
  WindowOptions o;
  o.width = w;
  o.height = h;
  std::unique_ptr<World> world;
  try {
    world = std::make_unique<World>(cfg, MakeWindowBackend(o));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Application::SetTargetFrameRate(0);  // no pacing: time the work
  QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  auto* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 45;
  cam->lightShaftIntensity = state.range(1) ? 1.5f : 0.0f;
  camObj->transform().SetPosition({0, 9.9f, -11.5f});
  camObj->transform().LookAt(Vector3{0, 0.35f, 0.4f});
  auto* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->shadowStrength = 0.7f;
  sun->transform().SetEulerAngles({50, 62, 0});
  auto tile = Material::Create(ShaderKind::Tile, {0.6f, 0.68f, 0.94f});
  auto block = Material::Create(ShaderKind::Standard, {0.33f, 0.62f, 1.0f});
  block->SetTexture("_BumpMap", Texture::Solid(64, 64, {0.5f, 0.5f, 1, 1}));
  block->SetTexture("_DetailAlbedoMap", Texture::Solid(64, 64, {0.5f, 0.5f, 0.5f, 1}));
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) {
      auto* t = GameObject::Create("Tile");
      t->transform().SetPosition({x - 4.5f, 0, z - 4.5f});
      auto* tr = t->AddComponent<MeshRenderer>();
      tr->mesh = Meshes::Tile();
      tr->sharedMaterial = tile;
      for (int y = 0; y < 3; ++y) {
        auto* b = GameObject::Create("Block");
        b->transform().SetPosition({x - 4.5f, 0.6f + y, z - 4.5f});
        auto* br = b->AddComponent<MeshRenderer>();
        br->mesh = Meshes::BevelledCube();
        br->sharedMaterial = block;
      }
    }
  SetInterfacePainter([](Draw2D& d) {
    TextStyle st;
    st.fontSizePx = 64;
    d.Text("Hello! Hyvää päivää! ¡Hola, niños!", {0, 900, 1920, 150}, st);
    for (int i = 0; i < 6; ++i) d.RoundedQuad({40.0f + i * 160, 40, 140, 140}, 30, {0.4f, 0.8f, 0.45f, 1});
    d.RadialQuad({1700, 40, 180, 180}, {1, 0.85f, 0.3f, 1}, nullptr, 0.6f, FillOrigin::Bottom, true);
  });
  for (int i = 0; i < 5; ++i) world->Step();  // shaders compiled, meshes uploaded
  for (auto _ : state) world->Step();
  SetInterfacePainter(nullptr);
}
BENCHMARK(BM_Frame300Blocks)
    ->ArgNames({"quality", "shafts"})
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
