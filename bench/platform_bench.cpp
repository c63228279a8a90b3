// How fast the platform core runs a frame, builds and tears down a scene, and copies a template.
//   build/starblocks_bench --benchmark_filter=Platform
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"

#include <benchmark/benchmark.h>

using namespace sb;

namespace {

// A component with a little work in its Update, as a block effect or a timer has.
struct Spinner : Behaviour<Spinner> {
  float speed = 90;
  float angle = 0;
  void Update() override { angle += speed * Time::deltaTime(); }
};

// Waits a frame, over and over, as the game's watchers and animations do.
struct Watcher : Behaviour<Watcher> {
  int steps = 0;
  Routine Watch() {
    for (;;) {
      ++steps;
      co_await WaitForNextFrame{};
    }
  }
};

// Casts one ray per frame from the middle of the screen, as a tap does.
struct Caster : Behaviour<Caster> {
  int hits = 0;
  void Update() override {
    RaycastHit hit;
    if (Physics::Raycast(Camera::main()->ScreenPointToRay({640, 360}), hit)) ++hits;
  }
};

void MakeCamera() {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 20, -30});
  cam->transform().LookAt(Vector3{0, 0, 0});
}

// 1000 objects with a component each (half of them in small trees), 200 routines, 500 colliders.
void BM_PlatformFrame(benchmark::State& state) {
  Harness h;
  MakeCamera();
  for (int i = 0; i < 1000; ++i) {
    Transform* parent = (i % 2 == 1) ? &h.world().objects().back()->transform() : nullptr;
    auto* o = GameObject::Create("block", parent);
    o->transform().SetLocalPosition({static_cast<float>(i % 25) - 12, static_cast<float>(i / 250),
                                     static_cast<float>((i / 25) % 10) - 5});
    o->AddComponent<Spinner>();
    if (i % 2 == 0) o->AddComponent<BoxCollider>();
    if (i % 5 == 0) {
      auto* w = o->AddComponent<Watcher>();
      w->StartRoutine(w->Watch());
    }
  }
  GameObject::Create("caster")->AddComponent<Caster>();
  h.Step(2);
  for (auto _ : state) h.world().Step();
  state.counters["objects"] = static_cast<double>(h.world().objects().size());
}
BENCHMARK(BM_PlatformFrame)->Unit(benchmark::kMicrosecond);

// A scene of 2000 objects built from its builder, then taken down by the next load.
void BM_PlatformBuildAndDestroyScene(benchmark::State& state) {
  Harness h;
  SceneManager::Register(0, "Empty", [] { MakeCamera(); });
  SceneManager::Register(1, "Big", [] {
    MakeCamera();
    for (int layer = 0; layer < 20; ++layer) {
      auto* pieces = GameObject::Create("Pieces" + std::to_string(layer));
      for (int i = 0; i < 99; ++i) {
        auto* o = GameObject::Create("grid_X" + std::to_string(i % 10) + "_Z" + std::to_string(i / 10),
                                     &pieces->transform());
        o->AddComponent<BoxCollider>();
        o->AddComponent<Spinner>();
      }
    }
  });
  h.LoadScene(0);
  for (auto _ : state) {
    SceneManager::LoadScene(1);
    h.world().Step();
    SceneManager::LoadScene(0);
    h.world().Step();
  }
}
BENCHMARK(BM_PlatformBuildAndDestroyScene)->Unit(benchmark::kMillisecond);

// A 20-object template (a block with its parts) copied with every component.
void BM_PlatformInstantiateTemplate(benchmark::State& state) {
  Harness h;
  auto* tmpl = GameObject::Create("Block");
  tmpl->AddComponent<BoxCollider>();
  tmpl->AddComponent<Spinner>();
  for (int i = 0; i < 19; ++i) {
    auto* part = GameObject::Create("Part" + std::to_string(i), &tmpl->transform());
    part->transform().SetLocalPosition({0, 0.1f * static_cast<float>(i), 0});
    part->AddComponent<Spinner>()->speed = static_cast<float>(i);
  }
  std::vector<GameObject*> copies;
  copies.reserve(1000);
  for (auto _ : state) {
    copies.push_back(Instantiate(tmpl));
    if (copies.size() == 1000) {
      state.PauseTiming();
      for (auto* c : copies) Destroy(c);
      copies.clear();
      h.world().Step();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlatformInstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
