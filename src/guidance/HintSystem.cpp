#include "guidance/HintSystem.hpp"

#include <cmath>
#include <string_view>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayerInfo.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr float kTick = 0.1f;          // the level clock's step, seconds
constexpr float kIdleCounted = 10.0f;  // seconds of an idle spell that still count
constexpr float kFirstLevelDelay = 2.0f;
constexpr float kHintDelay = 18.0f;
constexpr float kFirstHintDelay = 1.5f;
constexpr int kDelaySteps = 100;
constexpr float kClueStep = 0.05f;
constexpr int kClueLooks = 60;
constexpr const char* kFirstLevel = "level1.dat";
constexpr const char* kFourthLevel = "level4.dat";

// Right pieces on a layer; 0 for a layer the counters do not know (the up button has no upper limit).
int PlacedOn(int layer) {
  if (layer < 0 || layer >= static_cast<int>(Data::placedLayerMembers.size())) return 0;
  return Data::placedLayerMembers[static_cast<size_t>(layer)];
}

// Piece id of a cell of a matrix, or -1 outside it.
int IdAt(const LevelFile::Matrix& m, int layerIndex, int x, int z) {
  if (layerIndex < 0 || layerIndex >= static_cast<int>(m.size())) return -1;
  const auto& l = m[static_cast<size_t>(layerIndex)];
  if (x < 0 || x >= static_cast<int>(l.size())) return -1;
  if (z < 0 || z >= static_cast<int>(l[static_cast<size_t>(x)].size())) return -1;
  return l[static_cast<size_t>(x)][static_cast<size_t>(z)][0];
}

bool FirstLevel(const PlayerInfo* pI) { return pI && pI->rank == 0 && pI->levelName == kFirstLevel; }
// The camera lesson's level, for a child who has not yet won four copy levels (a level replayed, or chosen
// by hand, skips it then too, as the level choice does).
bool FourthLevel(const PlayerInfo* pI) {
  return pI && pI->rank == 0 && pI->levelName == kFourthLevel && pI->PlayerData[0][2] <= 3 && !pI->customMode;
}

bool LevelOver() { return Data::levelComplete || VictoryCheck::LevelFailed(); }

}  // namespace

void HintSystem::Start() {
  effects = Data::effects;
  StartRoutine(KeepTime());
}

sb::Routine HintSystem::KeepTime() {
  time = 0;
  float idle = 0;
  int remembered = Data::placedTotalMembers;
  for (;;) {
    co_await sb::WaitForSeconds{kTick};
    time += kTick;
    idle += kTick;
    if (Data::placedTotalMembers != remembered) {
      remembered = Data::placedTotalMembers;
      idle = 0;
    } else if (idle > kIdleCounted) {
      time -= kTick;
    }
  }
}

void HintSystem::SkillHandler(bool layerChange) {
  (void)layerChange;  // the one hint level in use gives the same timer either way
  PlayerInfo* pI = Data::pI.get();
  const bool firstLevel = FirstLevel(pI);
  if (!Data::editorMode && firstLevel && !Data::symmetryMode)
    highlightDelay = kFirstLevelDelay;
  else if (sb::Application::platform() != sb::RuntimePlatform::WindowsEditor)
    highlightDelay = kHintDelay;

  // The first level teaches the check button and shows the first hint soon.
  if (pI && pI->gameMode == 0 && firstLevel && PlacedOn(1) == 0) {
    if (!teaching_.running()) teaching_ = StartRoutine(TeachCheckButton());
    // One first hint per level: wrong blocks before the first right one would each start another, and
    // those still waiting would light the next cell as soon as the first right block is in.
    if (!firstHintStarted_) {
      firstHintStarted_ = true;
      StartRoutine(HighlightWithDelay(kFirstHintDelay));
    }
    return;
  }
  // The fourth level teaches turning the model before anything else; a lesson under way gives no hints.
  if (pI && pI->gameMode == 0 && FourthLevel(pI) && PlacedOn(1) == 0 && !camTutDone) {
    StartCameraTutorial();
    return;
  }

  if (Data::sandBoxMode || Data::editorMode || Data::modelY < Data::currentLayer || LevelOver() || camTutorial) return;
  StartRoutine(Delay(highlightDelay));
}

sb::Routine HintSystem::Delay(float waitTime) {
  const int remembered = PlacedOn(Data::currentLayer);
  const int count = Data::modelMemberCount;
  for (int i = 0; i < kDelaySteps; ++i) {
    co_await sb::WaitForSeconds{waitTime / kDelaySteps};
    if (PlacedOn(Data::currentLayer) > remembered) co_return;
    if (Data::removePiecesMode && Data::modelMemberCount != count) co_return;
  }
  HighlightOneMember();
}

sb::Routine HintSystem::HighlightWithDelay(float delay) {
  co_await sb::WaitForSeconds{delay};
  HighlightOneMember();
}

void HintSystem::HighlightOneMember() {
  if (LevelOver()) return;
  SetGridMembers* members = Data::gridMembers.get();
  if (!members) return;
  sb::GameObject* chosen = nullptr;

  if (!Data::removePiecesMode) {
    // On layer 1 the cells of the grid; higher up the blocks the layer is built on.
    sb::GameObject* parent = Data::currentLayer == 1 ? Data::gridParent.get() : Data::pieceParent.get();
    if (!parent) return;
    const int l = Data::currentLayer - 1;
    const auto& children = parent->transform().children();
    for (auto it = children.rbegin(); it != children.rend() && !chosen; ++it) {
      sb::GameObject* c = *it;
      if (c->IsDestroyed()) continue;
      auto* info = c->GetComponent<PieceInfo>();
      if (!info) continue;
      if (IdAt(members->Layer[1], l, info->x, info->z) > 0 && IdAt(members->Layer[0], l, info->x, info->z) == 0)
        chosen = c;
    }
  } else {
    // The highest layer that still has a piece that must go.
    sb::GameObject* model = Data::model.get();
    if (!model) return;
    for (int n = Data::modelY; n >= 1 && !chosen; --n) {
      sb::Transform* layer = model->transform().Find("Pieces" + std::to_string(n));
      if (!layer) continue;
      for (sb::GameObject* c : layer->children()) {
        // A piece already on its way out is no longer the player's.
        if (c->IsDestroyed() || !c->CompareTag("ModelPiece")) continue;
        auto* info = c->GetComponent<PieceInfo>();
        if (info && !info->correctPOS) {
          chosen = c;
          break;
        }
      }
    }
  }

  if (!chosen) return;
  highlighted = chosen;
  if (!effects) effects = Data::effects;
  Effects* e = effects.get();
  if (e && e->enableHints) {
    e->HighlightBlock(chosen);
  } else if (FirstLevel(Data::pI.get()) && !Data::editorMode) {
    // The first level's hand is its lesson, not a hint: with hints switched off it still points, without the
    // glow, and goes when the piece comes.
    if (auto* info = chosen->GetComponent<PieceInfo>(); info && !info->highlighted) {
      info->highlighted = true;
      TutoHandPoint(chosen->transform().position(), chosen);
    }
  }
}

void HintSystem::ModelPieceHandler(sb::GameObject* block, sb::GameObject* grid) {
  if (!block) return;
  auto* e = Data::effects.get();
  if (Data::editorMode) {
    if (e) e->ShootingSpawner(block);
    return;
  }
  SkillHandler(false);
  auto* info = block->GetComponent<PieceInfo>();
  if (!info || !info->correctPOS) {
    Data::mistakes += 1;
    if (auto* s = Data::sounds.get()) s->Failure(false);
    if (grid && std::string_view(grid->name).starts_with("grid")) {
      if (info)
        if (auto* members = Data::gridMembers.get()) {
          auto& placed = members->Layer[0];
          if (IdAt(placed, info->y - 1, info->x, info->z) >= 0) placed[info->y - 1][info->x][info->z][0] = 0;
        }
      if (e) e->IncorrectGridClick(grid);
    } else if (e && e->lastPiece) {
      e->BlockShrinker(false, e->lastPiece.get());
    }
    sb::Destroy(block);
    return;
  }
  if (auto* s = Data::sounds.get()) s->Success();
  if (e) e->ShootingSpawner(block);
}

void HintSystem::InstantClue() { StartRoutine(InstantClueCheck()); }

sb::Routine HintSystem::InstantClueCheck() {
  const int total = Data::placedTotalMembers;
  const int mistakes = Data::Mistakes;
  co_await sb::WaitForSeconds{kClueStep};
  for (int i = 0; i < kClueLooks; ++i) {
    if (Data::placedTotalMembers != total) co_return;
    if (Data::Mistakes != mistakes) {
      HighlightOneMember();
      co_return;
    }
    co_await sb::WaitForSeconds{kClueStep};
  }
}

sb::Routine HintSystem::TeachCheckButton() {
  auto button = [this]() -> sb::GameObject* { return TheCheckButton(); };
  if (sb::GameObject* b = button()) b->SetActive(false);
  for (;;) {
    // Shown once the model is complete; never again once the level is over.
    co_await sb::WaitForSeconds{kTick};
    sb::GameObject* b = button();
    if (!b || Data::placedTotalMembers != Data::modelMemberCountText || LevelOver()) continue;
    b->SetActive(true);
    while (button() && button()->activeSelf()) {
      for (int i = 0; i <= 30 && button() && button()->activeSelf(); ++i) {
        const float s = 1.2f + 0.2f * std::sin(-sb::Mathf::PI * i / 30.0f);
        button()->transform().SetLocalScale({s, s, 1});
        co_await sb::WaitForEndOfFrame{};
        co_await sb::WaitForEndOfFrame{};
      }
    }
  }
}
