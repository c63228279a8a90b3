// Frames of the building scene at 1920 x 1080 in a real window, while building, with the victory panel up (stars,
// buttons, the balance, the models turning behind), and with the fail panel up (the screen edge, Kip): what the
// panels around the building cost. Needs a display (run under xvfb-run -a -s "-screen 0 1920x1080x24"); without one
// the cases are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Data.hpp"
#include "platform/Platform.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

enum Moment { kBuilding = 0, kVictoryPanel = 1, kFailPanel = 2 };

void BM_BuildSceneFrame(benchmark::State& state) {
  char folder[] = "/tmp/starblocks-finish-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  sb::WorldConfig cfg;
  cfg.screenWidth = 1920;
  cfg.screenHeight = 1080;
  cfg.headless = false;
  cfg.dataDir = folder;
  cfg.levelsDir = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels_finish";
  sb::WindowOptions o;
  o.width = cfg.screenWidth;
  o.height = cfg.screenHeight;
  std::unique_ptr<sb::World> world;
  try {
    world = std::make_unique<sb::World>(cfg, sb::MakeWindowBackend(o));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  scenes::RegisterGameScenes();
  std::string error;
  if (!scenes::StartPlayAs("Bench", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 90; ++i) world->Step();
  sb::Application::SetTargetFrameRate(0);  // no pacing: time the work
  if (state.range(0) == kVictoryPanel) {
    Data::modelMemberCount = Data::modelMemberCountText;
    if (auto* check = Data::scriptObject->GetComponent<VictoryCheck>()) check->CheckButton();
  } else if (state.range(0) == kFailPanel) {
    Data::mistakes = Data::maxMistakes;
  }
  for (int i = 0; i < 200; ++i) world->Step();  // the panel is up, its stars shown, its buttons faded in
  for (auto _ : state) world->Step();
  world.reset();
  sb::Directory::Delete(folder, true);
}
BENCHMARK(BM_BuildSceneFrame)
    ->Arg(kBuilding)
    ->Arg(kVictoryPanel)
    ->Arg(kFailPanel)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
