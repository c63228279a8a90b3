// The world path's pictures as the first level of a run makes them (the eleven planets, the markers, the trail,
// the ship and the current world's collectible), at the sizes of a 1920 x 1080 and a 1280 x 720 screen. The
// level's start allows them 100 ms.
#include <benchmark/benchmark.h>

#include "art/Icons.hpp"
#include "art/Planets.hpp"

namespace {

void BM_PathPicturesAtALevelStart(benchmark::State& state) {
  const int H = static_cast<int>(state.range(0));
  const int planetPx = art::PictureSizeFor(static_cast<float>(H) * 0.13f);
  for (auto _ : state) art::PaintPathPictures(planetPx, H, 256, 3);
}
BENCHMARK(BM_PathPicturesAtALevelStart)->Arg(1080)->Arg(720)->Unit(benchmark::kMillisecond);

}  // namespace
