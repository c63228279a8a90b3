// One frame of the building logic on a 5 x 5 x 3 copy level, headless: an idle frame (the level clock, the
// hint timers, the camera and the interface), and frames in which the child taps (a block placed, judged and
// rejected, the mistake counted, the hint and clue timers started, the check run).
//   build/starblocks_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Data.hpp"
#include "core/LevelFile.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

constexpr int kSide = 5, kLayers = 3;
constexpr int kFramesBetweenTaps = 10;  // a quick child: about five taps a second

// A temporary levels folder with one copy level of rank 1: a stepped pyramid of 25 + 9 + 1 pieces is too full to
// leave wrong cells, so layer 1 keeps its corners empty.
struct Level {
  std::string dir;
  Level() {
    std::string base = std::filesystem::temp_directory_path().string() + "/starblocks-bench-XXXXXX";
    dir = ::mkdtemp(base.data()) ? base : std::string();
    LevelFile::Matrix m = LevelFile::MakeMatrix(kLayers, kSide, kSide);
    int pieces = 0;
    for (int y = 0; y < kLayers; ++y)
      for (int x = y; x < kSide - y; ++x)
        for (int z = y; z < kSide - y; ++z) {
          const bool corner = y == 0 && (x == 0 || x == kSide - 1) && (z == 0 || z == kSide - 1);
          if (corner) continue;
          m[y][x][z][0] = 2;
          ++pieces;
        }
    std::filesystem::create_directories(dir + "/0_level1");
    std::string text;
    for (const std::string& line : LevelFile::Write(0, 1, m, pieces)) text += line + "\n";
    sb::File::WriteAllText(dir + "/0_level1/level1.dat", text);
  }
  ~Level() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A practice level of that rank (mistakes never end it), settled after its opening.
std::unique_ptr<sb::Harness> StartLevel(const Level& level) {
  sb::HarnessConfig c;
  c.levelsDir = level.dir;
  auto h = std::make_unique<sb::Harness>(c);
  scenes::RegisterGameScenes();
  std::string error;
  if (!scenes::StartPlayAs("Bench", error)) return nullptr;
  auto* info = sb::GameObject::FindWithTag("GameManager")->GetComponent<PlayerInfo>();
  info->customMode = true;
  info->gameMode = 0;
  info->rank = 1;
  h->Step(90);
  return h;
}

void BM_GameIdleFrame(benchmark::State& state) {
  Level level;
  auto h = StartLevel(level);
  if (!h || Data::gridX != kSide || Data::modelY != kLayers) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) h->Step();
}
BENCHMARK(BM_GameIdleFrame);

// A wrong block on a corner cell every tenth frame; the time is per frame.
void BM_GameFrameWithTaps(benchmark::State& state) {
  Level level;
  auto h = StartLevel(level);
  sb::GameObject* corner = sb::GameObject::Find("grid_X0_Z0_Y1");
  if (!h || !corner) {
    state.SkipWithError("the level did not start");
    return;
  }
  const sb::Vector2 at = h->ScreenPointOf(corner);
  for (auto _ : state) {
    h->TapScreen(at);
    h->Step(kFramesBetweenTaps - 2);
  }
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(kFramesBetweenTaps),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["mistakes"] = Data::Mistakes;
}
BENCHMARK(BM_GameFrameWithTaps);

}  // namespace
