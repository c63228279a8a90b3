// The level editor, headless: an idle frame with a three-layer model of 7 x 7 x 3 blocks on the grid, and a save of
// the largest model a level file holds on the widest grid (15 x 15 x 4 = 900 blocks, written into the Models folder
// of a temporary data folder, each save under a new name).
//   build/starblocks_bench --benchmark_filter=Editor
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Data.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/ObjectPlacer.hpp"
#include "editor/CreateTextFile.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// The editor with every cell of `layers` layers filled, built through the placing rule, settled.
std::unique_ptr<sb::Harness> EditorWithModel(int side, int layers) {
  auto h = std::make_unique<sb::Harness>();
  scenes::RegisterGameScenes();
  Data::gridX = Data::gridZ = side;
  h->LoadScene(1);
  h->Step(90);
  sb::GameObject* so = Data::scriptObject.get();
  auto* placer = so ? so->GetComponent<ObjectPlacer>() : nullptr;
  auto* up = so ? so->GetComponent<GotoUpperLayer>() : nullptr;
  if (!Data::editorMode || !placer || !up) return nullptr;
  for (int n = 1; n <= layers; ++n) {
    if (n > 1) up->ButtonAddLayer();
    for (int x = 0; x < side; ++x)
      for (int z = 0; z < side; ++z)
        if (sb::GameObject* cell = sb::GameObject::Find("grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" +
                                                        std::to_string(n)))
          placer->Procedure(cell, {0, 0, 0});
  }
  h->Step(60);  // every block has arrived
  return h;
}

void BM_EditorIdleFrame(benchmark::State& state) {
  auto h = EditorWithModel(7, 3);
  if (!h || Data::modelMemberCount != 7 * 7 * 3) {
    state.SkipWithError("the editor did not build the model");
    return;
  }
  for (auto _ : state) h->Step();
}
BENCHMARK(BM_EditorIdleFrame);

void BM_EditorSaveLargestModel(benchmark::State& state) {
  auto h = EditorWithModel(15, 4);
  auto* writer = Data::scriptObject ? Data::scriptObject->GetComponent<CreateTextFile>() : nullptr;
  if (!h || !writer || Data::modelMemberCount != 900) {
    state.SkipWithError("the editor did not build the model");
    return;
  }
  for (auto _ : state)
    if (!writer->fileWriter()) state.SkipWithError(writer->lastMessage().c_str());
}
BENCHMARK(BM_EditorSaveLargestModel)->Unit(benchmark::kMillisecond);

}  // namespace
