/*
 * Turns the target matrix held by SetGridMembers into block objects, grouped in one container per
 * layer. "CopyModel" builds display blocks for the filled cells under the info model, while
 * "RemovePieces" also fills the empty cells, under the player's model, and marks which blocks
 * belong. Positions are computed in world space from Data::ObjectSize before parenting, so the
 * caller sets the size and the parent's position before the call and moves the parent afterwards.
 */
#include "core/InstantiateModelFromText.hpp"

#include "core/Data.hpp"
#include "core/ObjectClick.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"
#include "core/SetGridMembers.hpp"
#include "presentation/Effects.hpp"

namespace {

constexpr float kDefaultBlockSize = 0.9f;

}  // namespace

void InstantiateModelFromText::InstantiateModel(const std::string& gameMode) {
  const bool copyModel = gameMode == "CopyModel";
  const bool removePieces = gameMode == "RemovePieces";
  if (!copyModel && !removePieces) return;

  const sb::GameObject* blockTemplate = nullptr;
  if (auto* list = Data::piecesList.get())
    if (list->Pieces.size() > 2) blockTemplate = list->Pieces[2].get();
  SetGridMembers* members = Data::gridMembers.get();
  sb::GameObject* model = Data::model.get();
  sb::GameObject* info = Data::infoModel.get();
  // Each mode needs only its own parent model. The check comes before anything is instantiated, so
  // a refusal leaves no stray objects.
  if (!blockTemplate || !members || (copyModel && !info) || (removePieces && !model)) {
    sb::Debug::LogWarning("InstantiateModelFromText: the scene lacks the block template or the models");
    return;
  }
  const LevelFile::Matrix& target = members->Layer[1];

  const float S = Data::ObjectSize;
  const float blockSize = Data::effects ? Data::effects->blockSize : kDefaultBlockSize;

  // The working copy of the block: the target's blocks are only to be looked at.
  sb::GameObject* working = sb::Instantiate(blockTemplate);
  // Size, tag and component changes are made once on this hidden copy and carried into each block,
  // which is then activated by itself.
  working->SetActive(false);
  working->transform().SetLocalScale({S * blockSize, S * blockSize, S * blockSize});
  if (copyModel) {
    working->tag = "InfoPiece";
    if (auto* c = working->GetComponent<sb::Rigidbody>()) sb::Destroy(c);
    if (auto* c = working->GetComponent<ObjectClick>()) sb::Destroy(c);
    if (auto* c = working->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
    if (auto* c = working->GetComponent<PieceInfo>()) sb::Destroy(c);
  }

  sb::Transform* container = nullptr;
  // Layer 1 reuses the container already under the model; the loop creates those for the higher
  // layers.
  if (removePieces) container = model->transform().Find("Pieces1");
  // The smaller count keeps the loop inside the matrix when it holds fewer layers than modelY.
  const int layers = std::min(Data::modelY, static_cast<int>(target.size()));
  for (int i = 0; i < layers; ++i) {
    const int n = i + 1;
    const std::string layerName = "Pieces" + std::to_string(n);
    if (removePieces && i > 0) {
      sb::GameObject* c = sb::GameObject::Create(layerName);
      c->transform().SetPosition({0, 0, 0});
      c->transform().SetParent(model, true);
      container = &c->transform();
    } else if (copyModel) {
      sb::GameObject* c = layerParent ? sb::Instantiate(layerParent.get()) : sb::GameObject::Create();
      c->SetActive(true);
      c->name = layerName;
      c->tag = "Untagged";
      c->transform().SetParent(info, true);
      container = &c->transform();
    }
    for (int z = 0; z < Data::gridZ; ++z) {
      for (int x = 0; x < Data::gridX; ++x) {
        // Rows may be shorter than the grid; a cell outside the matrix gets no block in either
        // mode.
        if (x >= static_cast<int>(target[i].size()) || z >= static_cast<int>(target[i][x].size())) continue;
        // The order is layer from zero, then x, then z; an id of 0 means an empty cell.
        const int id = target[i][x][z][0];
        if (id == 0 && !removePieces) continue;
        sb::GameObject* block = sb::Instantiate(working);
        block->SetActive(true);
        // The half block puts the centre in the middle of its layer: with S = 0.5 and i = 2, y is
        // 0.25 + 1 + 1 = 2.25.
        block->transform().SetPosition({S * x, S * 0.5f + S * i + 1, S * z});
        block->transform().SetRotation(sb::Quat::Identity());
        if (container) block->transform().SetParent(container, true);
        const std::string at = "X" + std::to_string(x) + "Z" + std::to_string(z);
        if (id != 0) {
          // Counts are indexed by layer number from 1, so the list must be sized beforehand; a
          // layer beyond its end goes uncounted.
          if (n < static_cast<int>(Data::layerMemberCount.size())) Data::layerMemberCount[n] += 1;
          if (copyModel) {
            block->name = "InfoPieceY" + std::to_string(n) + at;
          } else {
            block->name = "ModelPiece" + std::to_string(n) + at;
            if (auto* p = block->GetComponent<PieceInfo>()) p->correctPOS = true;
          }
        } else {
          if (auto* p = block->GetComponent<PieceInfo>()) p->essential = false;
          block->name = "ExtraPiece" + std::to_string(n) + at;
        }
      }
    }
  }
  sb::Destroy(working);
}
