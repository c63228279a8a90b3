// The player-selection scene: listing the players' folders, and the whole way from the scene's start through a
// tap on a name to the building scene's first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// 200 player folders (each with a skill file), a few removed players and the settings beside them.
void BM_ListTwoHundredPlayers(benchmark::State& state) {
  sb::Harness h;
  for (int i = 0; i < 200; ++i) {
    const std::string folder = h.dataDir() + "/PLAYER " + std::to_string(i);
    sb::Directory::CreateDirectory(folder);
    sb::File::WriteAllText(folder + "/Skill.dat", "x");
  }
  for (int i = 0; i < 10; ++i) sb::Directory::CreateDirectory(h.dataDir() + "/__GONE" + std::to_string(i));
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n");
  for (auto _ : state) {
    auto names = PlayerFolders::ListPlayers();
    if (names.size() != 200) state.SkipWithError("not 200 players");
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_ListTwoHundredPlayers)->Unit(benchmark::kMillisecond);

// From the request for scene 0 to the first frame of the building scene, through a tap on a player's name (the
// tap's own half-second wait is the scene's, not the machine's: it is stepped past at the fixed frame time, and
// the figure is the wall-clock time of all the frames).
void BM_PickerToFirstBuildingFrame(benchmark::State& state) {
  sb::HarnessConfig cfg;
  cfg.levelsDir = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels";
  for (auto _ : state) {
    state.PauseTiming();
    {
      sb::Harness h(cfg);
      for (int i = 0; i < 20; ++i) sb::Directory::CreateDirectory(h.dataDir() + "/P" + std::to_string(i));
      sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n1\n1\n1\n1\n1\n1\n1\n0\n1\n");
      scenes::RegisterGameScenes();
      state.ResumeTiming();
      h.LoadScene(0);
      h.Step();
      sb::UiTesting::Press(h, "__P0");
      h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 1 && Data::pI; }, 200);
      h.Step();
      state.PauseTiming();
      if (sb::SceneManager::activeSceneIndex() != 1) state.SkipWithError("the building scene did not start");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PickerToFirstBuildingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
