// The skill file: encoding and decoding the record, and a whole load and save through the player's files.
#include <benchmark/benchmark.h>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"

namespace {

PlayerData Filled() {
  PlayerData d;
  for (size_t i = 0; i < d.rank.cells.size(); ++i) d.rank.cells[i] = static_cast<int32_t>(i % 17);
  for (size_t i = 0; i < d.skillTime.cells.size(); ++i) d.skillTime.cells[i] = static_cast<float>(i) * 1.25f;
  for (int i = 0; i < 40; ++i) d.inventory[i] = 21000 + i;
  d.stars = 1234;
  return d;
}

void BM_SkillFileEncode(benchmark::State& state) {
  const PlayerData d = Filled();
  for (auto _ : state) benchmark::DoNotOptimize(d.ToBytes());
}
BENCHMARK(BM_SkillFileEncode);

void BM_SkillFileDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Filled().ToBytes();
  for (auto _ : state) benchmark::DoNotOptimize(PlayerData::FromBytes(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SkillFileDecode);

// LoadData and Save as the building scene runs them: read the file, apply a win, write it back atomically.
void BM_SkillFileLoadAndSave(benchmark::State& state) {
  sb::Harness h;
  sb::GameObject* gm = sb::GameObject::Create("GameManager");
  gm->tag = "GameManager";
  auto* pI = gm->AddComponent<PlayerInfo>();
  pI->playerName = "Bench";
  Data::hints = sb::GameObject::Create("ScriptObject")->AddComponent<HintSystem>();
  Data::modelMemberCountText = 12;
  Data::copyMode = true;
  pI->LoadData();
  for (auto _ : state) {
    pI->LoadData();
    pI->Save(true, 3);
  }
}
BENCHMARK(BM_SkillFileLoadAndSave);

}  // namespace
