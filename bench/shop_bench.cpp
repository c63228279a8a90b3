// The block-style store: a frame of the store at 1920 x 1080 in a real window with every preview cube turning,
// the memory over a hundred purchases and redraws of the store, and the save of the skill file after a purchase.
// The window cases need a display (run under xvfb-run -a -s "-screen 0 1920x1080x24"); without one they are
// skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "rewards/ShopCatalogue.hpp"
#include "rewards/ShopPickerBehaviour.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// Resident memory of this process in MiB.
double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct StoreWindow {
  char folder[64] = "/tmp/starblocks-shop-bench-XXXXXX";
  std::unique_ptr<sb::World> world;
  std::string error;

  bool Open() {
    if (!mkdtemp(folder)) {
      error = "no temporary folder";
      return false;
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
    try {
      world = std::make_unique<sb::World>(cfg, sb::MakeWindowBackend(o));
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    scenes::RegisterGameScenes();
    if (!scenes::StartPlayAs("Bench", error)) return false;
    for (int i = 0; i < 90; ++i) world->Step();
    sb::Application::SetTargetFrameRate(0);  // no pacing: time the work
    Data::pI->Stars = 100000;
    Shop()->ReDrawStore();
    for (int i = 0; i < 200; ++i) world->Step();  // the items have grown in, every cube turns
    return true;
  }
  ~StoreWindow() {
    world.reset();
    if (folder[0]) sb::Directory::Delete(folder, true);
  }
  static ShopBehaviour* Shop() { return Data::scriptObject->GetComponent<ShopBehaviour>(); }
};

void BM_StoreFrame(benchmark::State& state) {
  StoreWindow w;
  if (!w.Open()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  // 0: the store as the child sees it; 1: without the items' cubes; 2: the items' cubes alone (what each part costs).
  if (state.range(0) != 0)
    for (sb::GameObject* c : Data::canvas3D->transform().children()) {
      if (c->name.rfind("ShopItem_", 0) != 0) continue;
      for (sb::GameObject* part : c->transform().children())
        if ((part->name == "Item") == (state.range(0) == 1)) part->SetActive(false);
      if (state.range(0) == 2)
        if (auto* img = c->GetComponent<sb::Image>()) img->color.a = 0;
    }
  for (auto _ : state) w.world->Step();
}
BENCHMARK(BM_StoreFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// A hundred purchases in a row, each followed by the redraw of the whole store and its frames: the resident
// memory before and after (counters, MiB). Every item's preview material goes with the item.
void BM_StoreHundredPurchases(benchmark::State& state) {
  StoreWindow w;
  if (!w.Open()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  double before = 0, after = 0;
  for (auto _ : state) {
    before = ResidentMiB();
    for (int n = 0; n < 100; ++n) {
      // Every style again for sale, so each round buys anew: colour n % 15 for its price.
      Data::pI->Inventory.fill(0);
      Data::pI->Inventory[0] = shop::Code(2, 0, 0);
      const int colour = 1 + n % 14;
      ShopPickerBehaviour* item = nullptr;
      for (sb::GameObject* c : Data::canvas3D->transform().children())
        if (c->name == "ShopItem_0_" + std::to_string(colour)) item = c->GetComponent<ShopPickerBehaviour>();
      if (!item) {
        state.SkipWithError("no item to buy");
        return;
      }
      item->ID = shop::Code(0, 0, colour);
      item->chosen = true;
      item->CheckProcedure();
      for (int i = 0; i < 8; ++i) w.world->Step();
    }
    for (int i = 0; i < 60; ++i) w.world->Step();
    after = ResidentMiB();
  }
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_after_MiB"] = after;
}
BENCHMARK(BM_StoreHundredPurchases)->Unit(benchmark::kMillisecond)->Iterations(1);

// The save after a purchase: the whole record written atomically (temporary file, then renamed).
void BM_SkillFileSaveAfterPurchase(benchmark::State& state) {
  sb::Harness h;
  sb::GameObject* gm = sb::GameObject::Create("GameManager");
  gm->tag = "GameManager";
  auto* pI = gm->AddComponent<PlayerInfo>();
  pI->playerName = "Bench";
  pI->LoadData();
  for (int i = 0; i < 40; ++i) pI->Inventory[static_cast<size_t>(i)] = shop::Code(1, i % 3, i / 3);
  pI->Stars = 500;
  for (auto _ : state) {
    shop::PutInUse(pI->Inventory, shop::KeyOf(shop::Code(0, 0, 3)), false);
    pI->InventorySave();
  }
}
BENCHMARK(BM_SkillFileSaveAfterPurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
