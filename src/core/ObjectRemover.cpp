#include "core/ObjectRemover.hpp"

#include <algorithm>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Effects.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/VictoryCheck.hpp"

void ObjectRemover::Start() { cBeha = GetComponent<ComboBehaviour>(); }

void ObjectRemover::Remove(sb::GameObject* block) {
  Data::numberOfSteps += 1;
  auto* info = block ? block->GetComponent<PieceInfo>() : nullptr;
  if (info && block->CompareTag("ModelPiece")) {
    if (info->essential) {
      if (Data::removePiecesMode) {
        Data::mistakes += 1;
        if (auto* e = Data::effects.get()) e->BlockShrinker(false, block);
      } else if (Data::editorMode) {
        // No longer one of the model's blocks from this moment: a level written while it shrinks away leaves
        // it out, and a second tap cannot take it away twice.
        block->tag = "Untagged";
        if (auto* c = block->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
        Data::modelMemberCount -= 1;
        if (auto* e = Data::effects.get())
          e->BlockShrinker(true, block);
        else
          sb::Destroy(block);
        Data::placedTotalMembers -= 1;
        if (auto* members = Data::gridMembers.get()) {
          // The block's own cell (it may stand on another layer than the current one).
          auto& placed = members->Layer[0];
          const int l = info->y - 1;
          if (l >= 0 && l < static_cast<int>(placed.size()) && info->x >= 0 &&
              info->x < static_cast<int>(placed[l].size()) && info->z >= 0 &&
              info->z < static_cast<int>(placed[l][info->x].size()))
            placed[l][info->x][info->z][0] = 0;
        }
      }
    } else {
      // Taken away at once: it answers no second tap while it vanishes, and it is no longer one of the
      // player's blocks (a quick double tap must not count it twice).
      if (auto* c = block->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
      block->tag = "Untagged";
      if (!cBeha) cBeha = GetComponent<ComboBehaviour>();
      if (auto* cb = cBeha.get()) cb->pos2 = block->transform().position();
      Data::modelMemberCount -= 1;
      if (auto* e = Data::effects.get())
        e->ShootingEraser(block);
      else
        sb::Destroy(block);
      if (Data::removePiecesMode)
        Data::placedTotalMembers += 1;
      else
        Data::placedTotalMembers -= 1;
      Data::combo += 1;
      // The longest run counts removals too.
      Data::maxCombo = std::max(Data::maxCombo, Data::Combo);
      if (auto* h = Data::hints.get()) {
        h->SkillHandler(false);
        if (h->highlighted)
          if (auto* hinted = h->highlighted->GetComponent<PieceInfo>()) hinted->highlighted = false;
      }
    }
  }
  if (auto* check = GetComponent<VictoryCheck>()) check->CheckVictory();
}
