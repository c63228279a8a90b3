// The progress graph of a class: opening it (reading every player's skill file, the table, the tags and every
// curve, as the frames that do the work take it; the camera's turn and the curves' growing are frames of waiting
// and are left out), and the progress export of the whole class.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "graph/DrawGraph.hpp"
#include "graph/ProgressExport.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "playerselect/Ref.hpp"
#include "progress/PlayerData.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void MakeClass(const std::string& dir, int n) {
  std::mt19937 rng(7);
  for (int i = 0; i < n; ++i) {
    const std::string folder = dir + "/PLAYER " + std::to_string(i + 1);
    sb::Directory::CreateDirectory(folder);
    PlayerData d;
    std::string log;
    for (int m = 0; m < 3; ++m) {
      const int rank = static_cast<int>(rng() % 6);
      d.rank.at(m, 0) = rank;
      for (int r = 0; r <= rank; ++r) {
        d.skillTime.at(m, r) = static_cast<float>(40 + rng() % 400);
        log += std::to_string(m) + "_" + std::to_string(r) + "\n+level1\n-level2\n+level3\n";
      }
    }
    sb::File::WriteAllBytes(folder + "/Skill.dat", d.ToBytes());
    sb::File::WriteAllText(folder + "/Data.dat", log + "End_Of_File\n");
  }
  sb::File::WriteAllText(dir + "/Settings.dat", "1\n1\n1\n1\n1\n1\n1\n1\n0\n1\n");
}

void BM_GraphOpen(benchmark::State& state) {
  sb::HarnessConfig c;
  c.width = 1920;
  c.height = 1080;
  sb::Harness h(c);
  MakeClass(h.dataDir(), static_cast<int>(state.range(0)));
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  h.Step(3);
  DrawGraph* g = Ref::scriptObject->GetComponent<DrawGraph>();
  for (auto _ : state) {
    auto t0 = Clock::now();
    g->PressDrawGraphButton();
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    for (int f = 0; f < 600 && !g->finishedDrawing; ++f) {
      const bool last = f > 0;  // the frame in which the tags and curves are made is the one that finishes
      t0 = Clock::now();
      h.Step();
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      if (g->finishedDrawing && last) seconds += s;
    }
    state.SetIterationTime(seconds);
    g->PressDrawGraphButton();  // close
    h.Step(40);
  }
}
BENCHMARK(BM_GraphOpen)->Arg(30)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExportProgress(benchmark::State& state) {
  sb::Harness h;
  MakeClass(h.dataDir(), static_cast<int>(state.range(0)));
  const std::string out = h.dataDir() + "/../bench-export-" + std::to_string(::getpid());
  for (auto _ : state) {
    const progress_export::Result r = progress_export::ExportAll(h.dataDir(), out, 1);
    benchmark::DoNotOptimize(r.ok);
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExportProgress)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
