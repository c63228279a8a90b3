#include "core/ObjectPlacer.hpp"

#include <algorithm>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

// The placed-matrix cell [layer - 1][x][z], or null outside the matrix.
LevelFile::Cell* CellOf(LevelFile::Matrix& m, int layer, int x, int z) {
  if (layer < 1 || layer > static_cast<int>(m.size())) return nullptr;
  auto& l = m[static_cast<size_t>(layer - 1)];
  if (x < 0 || x >= static_cast<int>(l.size())) return nullptr;
  if (z < 0 || z >= static_cast<int>(l[static_cast<size_t>(x)].size())) return nullptr;
  return &l[static_cast<size_t>(x)][static_cast<size_t>(z)];
}

}  // namespace

void ObjectPlacer::Start() { PieceCases(); }

void ObjectPlacer::PieceCases() {
  if (auto* list = Data::piecesList.get())
    if (list->Pieces.size() > 2) piece = list->Pieces[2];
}

void ObjectPlacer::Procedure(sb::GameObject* obj, sb::Vector3 offSetVector) {
  if (auto* cam = Data::touchScreenCamera.get())
    if (cam->hasRotated) return;
  if (auto* h = Data::hints.get())
    if (h->camTutorial) return;
  grid = obj;
  offSet = offSetVector;
  // A failed level takes no more taps, even once a drag has given the camera back.
  if (Data::levelComplete || VictoryCheck::LevelFailed() || sb::Input::touchCount() > 1) return;
  if (Data::removePiecesMode) return;
  auto* info = obj ? obj->GetComponent<PieceInfo>() : nullptr;
  if (!info) return;

  Data::numberOfSteps += 1;
  if (auto* e = Data::effects.get()) e->lastPiece = obj;
  if (!piece) PieceCases();

  const int t = info->y + static_cast<int>(offSetVector.y);
  const int x = info->x + static_cast<int>(offSetVector.x);
  const int z = info->z + static_cast<int>(offSetVector.z);
  if (Data::editorMode) {
    EditorPlace(t, x, z);
  } else if (t > Data::modelY) {
    Place(piece.get());
  } else if (auto* members = Data::gridMembers.get()) {
    // A cell that already holds a right block takes no second one.
    const LevelFile::Cell* cell = CellOf(members->Layer[0], t, x, z);
    if (cell && (*cell)[0] == 0)
      Place(piece.get());
    else if (auto* s = Data::sounds.get())
      s->Neutral();  // a tap that cannot place answers softly, so the child knows it was heard
  }

  if (auto* check = GetComponent<VictoryCheck>()) check->CheckVictory();
}

// In the editor a cell takes one block, on every layer, and the count rises only for a block that is placed:
// the placed matrix is filled only when a level is written, so the editor looks at the blocks themselves.
void ObjectPlacer::EditorPlace(int layer, int x, int z) {
  const std::string name = "ModelPieceY" + std::to_string(layer) + "X" + std::to_string(x) + "Z" + std::to_string(z);
  for (sb::GameObject* block : sb::GameObject::FindGameObjectsWithTag("ModelPiece"))
    if (block->name == name) return;
  auto* pieceInfo = piece ? piece->GetComponent<PieceInfo>() : nullptr;
  if (!pieceInfo || pieceInfo->pieceID != 1) Data::modelMemberCount += 1;
  Place(piece.get());
}

void ObjectPlacer::Place(sb::GameObject* newPiece) {
  sb::GameObject* obj = grid.get();
  auto* objInfo = obj ? obj->GetComponent<PieceInfo>() : nullptr;
  if (!newPiece || !objInfo) return;

  // 1.-2. The block over the tapped object, turned with the building model.
  const sb::Vector3 at = obj->transform().position();
  sb::GameObject* block =
      sb::Instantiate(newPiece, {at.x + offSet.x, objInfo->y + offSet.y, at.z + offSet.z}, sb::Quat::Identity());
  block->SetActive(true);
  const float yaw = Data::model ? Data::model->transform().eulerAngles().y : 0.0f;
  if (offSet == sb::Vector3{0, 0, 0})
    block->transform().Rotate(sb::kUp, yaw, sb::Transform::Space::World);
  else
    block->transform().RotateAround(at, sb::kUp, yaw);

  // 3. Where it stands in the grid.
  auto* info = block->GetComponent<PieceInfo>();
  if (!info) info = block->AddComponent<PieceInfo>();
  const int x = objInfo->x + static_cast<int>(offSet.x);
  const int z = objInfo->z + static_cast<int>(offSet.z);
  const int y = objInfo->y + static_cast<int>(offSet.y);
  info->WriteData(y, x, z, 0, 0, 0);
  block->name = "ModelPieceY" + std::to_string(y) + "X" + std::to_string(x) + "Z" + std::to_string(z);
  if (Data::model)
    if (sb::Transform* layer = Data::model->transform().Find("Pieces" + std::to_string(y)))
      block->transform().SetParent(layer, true);

  // 4. The judgement against the target.
  if (!Data::editorMode && y <= Data::modelY) {
    SetGridMembers* members = Data::gridMembers.get();
    LevelFile::Cell* want = members ? CellOf(members->Layer[1], y, x, z) : nullptr;
    LevelFile::Cell* placed = members ? CellOf(members->Layer[0], y, x, z) : nullptr;
    if (want && placed && (*want)[0] == info->pieceID) {
      (*placed)[0] = info->pieceID;
      Data::combo += 1;
      Data::maxCombo = std::max(Data::maxCombo, Data::Combo);
      info->correctPOS = true;
      if (auto* h = Data::hints.get())
        if (h->highlighted)
          if (auto* hinted = h->highlighted->GetComponent<PieceInfo>()) hinted->highlighted = false;
      if (y < static_cast<int>(Data::placedLayerMembers.size())) Data::placedLayerMembers[y] += 1;
      Data::placedTotalMembers += 1;
      Data::modelMemberCount += 1;
    } else {
      info->essential = false;
    }
  }

  // 5. The hint system completes the rule: a block that is not right goes at once.
  if (auto* h = Data::hints.get()) {
    h->ModelPieceHandler(block, obj);
  } else if (!info->correctPOS && !Data::editorMode) {
    sb::Destroy(block);
  }
}
