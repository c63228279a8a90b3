// The exercise set-ups of the building scene's start-up (methods of AwakeScripts): how the target is shown and
// how the player's grid starts for copying, symmetry and deconstruction, and the variations above rank 3 (the
// turned grid with its orientation marks, and point symmetry).
#include <cmath>

#include "camera/TouchScreenCamera.hpp"
#include "core/AwakeScripts.hpp"
#include "core/CreateGrid.hpp"
#include "core/Data.hpp"
#include "core/InstantiateModelFromText.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "guidance/InfoItemsClick.hpp"
#include "progress/PlayerInfo.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr float kHalfPi = sb::Mathf::PI / 2;
constexpr int kVariationRank = 3;  // the variations start above this rank

bool VariationRank() { return Data::pI && Data::pI->rank > kVariationRank; }

// The camera takes no input while the models move by themselves.
void BlockCamera(bool blocked) {
  if (auto* cam = Data::touchScreenCamera.get()) cam->HoldStill(blocked);
}

void BuildTarget(AwakeScripts* self) {
  if (auto* builder = self->GetComponent<InstantiateModelFromText>()) builder->InstantiateModel("CopyModel");
}

void MakeTargetGrid(CreateGrid* createGrid) {
  if (!createGrid) return;
  createGrid->setLocation(0, 0, 0, true);
  createGrid->MakeGrid(false);
  createGrid->setLocation(0, 0, 0, false);
}

sb::Routine PointSymmetry(sb::GameObjectRef line) {
  BlockCamera(true);
  if (line)
    if (auto* r = line->GetComponentInChildren<sb::Renderer>())
      if (auto* m = r->material()) m->SetColor({1, 1, 0, 1});
  // Mirrored in z as well as in x: the point reflection through the line's centre.
  if (sb::GameObject* info = Data::infoModel.get()) {
    sb::Vector3 s = info->transform().localScale();
    s.z -= 2;
    info->transform().SetLocalScale(s);
  }
  co_await sb::WaitForSeconds{1.0f};
  const int frames = Data::Frames(45);
  for (int i = 1; i <= frames; ++i) {
    if (!line) break;
    line->transform().SetRotation(sb::Quat::Identity());
    line->transform().Rotate(sb::kRight, 90 + 90 * std::sin(i * kHalfPi / static_cast<float>(frames)),
                             sb::Transform::Space::Self);
    co_await sb::WaitForEndOfFrame{};
  }
  BlockCamera(false);
}

sb::Routine TurnGrid(sb::GameObjectRef infoSpot) {
  const int frames = Data::Frames(60);
  co_await sb::WaitForSeconds{1.0f};
  BlockCamera(true);
  const float r = sb::Random::value();
  const float angle = r < 0.333f ? 90.0f : (r > 0.666f ? -90.0f : -180.0f);
  for (int i = 1; i <= frames; ++i) {
    if (sb::GameObject* info = Data::infoModel.get()) {
      sb::Vector3 s = info->transform().localScale();
      s.y += 0.99f / static_cast<float>(frames);
      info->transform().SetLocalScale(s);
    }
    if (infoSpot)
      infoSpot->transform().Translate({0, 1.0f / static_cast<float>(frames), 0}, sb::Transform::Space::World);
    if (sb::GameObject* model = Data::model.get()) {
      model->transform().SetRotation(sb::Quat::Identity());
      model->transform().Rotate(sb::kUp, angle * std::sin(i * kHalfPi / static_cast<float>(frames)),
                                sb::Transform::Space::World);
    }
    co_await sb::WaitForEndOfFrame{};
  }
  BlockCamera(false);
  if (infoSpot && Data::infoModel) infoSpot->transform().SetParent(Data::infoModel.get(), true);
}

}  // namespace

void AwakeScripts::AddInfoCollider(sb::GameObject* items) {
  if (!items) return;
  const bool sym = Data::symmetryMode;
  const float a = sym ? 0.9f : 0.5f;
  auto* c = items->AddComponent<sb::BoxCollider>();
  c->center.y += Data::modelY * (sym ? 0.5f : 0.25f) + 1;
  c->size = {Data::gridX * a, Data::modelY * a, Data::gridZ * a};
  if (Data::infoModel && !Data::infoModel->GetComponent<InfoItemsClick>())
    Data::infoModel->AddComponent<InfoItemsClick>();
}

void AwakeScripts::gameMode_CopyModel(CreateGrid* createGrid) {
  Data::copyMode = true;
  const float size = Data::ObjectSize;
  if (createGrid) createGrid->MakeGrid(true);
  sb::GameObject* info = Data::infoModel.get();
  AddInfoCollider(info);

  // The half-size target, built about its own centre and then put to the left of the grid.
  Data::ObjectSize = 0.5f;
  if (info) info->transform().SetPosition({0.5f * (Data::gridX / 2.0f - 0.5f), 0, 0.5f * (Data::gridZ / 2.0f - 0.5f)});
  MakeTargetGrid(createGrid);
  BuildTarget(this);
  if (info) info->transform().SetPosition({-1 - Data::gridX / 2.0f, 0, Data::gridZ / 2.0f - 0.5f});
  Data::ObjectSize = size;
}

void AwakeScripts::gameMode_Symmetry(CreateGrid* createGrid) {
  Data::symmetryMode = true;
  if (createGrid) {
    createGrid->setLocation(Data::gridX / 2.0f, 0, 0, false);
    createGrid->MakeGrid(true);
  }
  sb::GameObject* info = Data::infoModel.get();
  AddInfoCollider(info);

  // The model's origin becomes the symmetry line; the player's grid spans x = 0 ... gridX-1 to its right.
  if (Data::model) Data::model->transform().SetPosition({-0.5f, 0, Data::gridZ / 2.0f - 0.5f});
  if (info) info->transform().SetPosition({Data::gridX / 2.0f - 0.5f, 0, Data::gridZ / 2.0f - 0.5f});
  MakeTargetGrid(createGrid);

  // The line, lying along z.
  if (separationLine) {
    sb::GameObject* line = sb::Instantiate(separationLine.get(), {-0.5f, 1, Data::gridZ / 2.0f - 0.5f},
                                           sb::Quat::AngleAxis(90, sb::kRight));
    line->SetActive(true);
    line->name = "SymmetryLine";
    line->transform().SetLocalScale({0.1f, Data::gridZ / 2.0f + 1, 0.1f});
    if (Data::model) line->transform().SetParent(Data::model.get(), true);
    separationLine = line;
    if (auto* layers = GetComponent<LayerChangeFunctions>()) layers->symmetryLine = line;
    if (auto* check = GetComponent<VictoryCheck>()) check->symmetryLine = line;
  }

  // The full-size target, mirrored across the line: target cell x shows at x = -1 - x.
  BuildTarget(this);
  if (info) {
    info->transform().SetPosition({-0.5f - Data::gridX / 2.0f, 0, Data::gridZ / 2.0f - 0.5f});
    info->transform().SetLocalScale({-1, 1, 1});
    if (Data::model) info->transform().SetParent(Data::model.get(), true);
  }
  if (createGrid) createGrid->setLocation(0, 0, 0, false);
  FlipSymmetryLine();
}

void AwakeScripts::gameMode_RemovePieces(CreateGrid* createGrid) {
  Data::removePiecesMode = true;
  Data::modelMemberCount = Data::gridX * Data::gridZ * Data::modelY;
  const float size = Data::ObjectSize;
  if (createGrid) createGrid->MakeGrid(true);

  Data::ObjectSize = 0.5f;
  sb::GameObject* info = sb::GameObject::FindWithTag("InfoItems");
  AddInfoCollider(info);
  if (info) info->transform().SetPosition({0.5f * (Data::gridX / 2.0f - 0.5f), 0, 0.5f * (Data::gridZ / 2.0f - 0.5f)});
  MakeTargetGrid(createGrid);
  BuildTarget(this);
  Data::ObjectSize = size;
  if (info) info->transform().SetPosition({-1.5f - Data::gridX / 2.0f, 0, Data::gridZ / 2.0f - 0.5f});

  // Every cell of every target layer gets a block: the target's stay, the others are to be removed.
  if (auto* builder = GetComponent<InstantiateModelFromText>()) builder->InstantiateModel("RemovePieces");
}

void AwakeScripts::FlipSymmetryLine() {
  if (!VariationRank()) return;
  StartRoutine(PointSymmetry(separationLine));
}

void AwakeScripts::TurnInfoModel() {
  if (Data::editorMode || Data::symmetryMode || !VariationRank()) return;
  sb::GameObject* info = Data::infoModel.get();
  sb::GameObject* model = Data::model.get();
  if (!info || !model) return;
  // Narrow grids get more room for the turn.
  if (Data::gridX <= 3) {
    info->transform().Translate({-0.25f, 0, 0}, sb::Transform::Space::World);
    model->transform().Translate({0.25f, 0, 0}, sb::Transform::Space::World);
  }
  // The target shrinks flat and grows back while the grid turns.
  sb::Vector3 s = info->transform().localScale();
  s.y -= 0.99f;
  info->transform().SetLocalScale(s);

  // The marks: in front of the player's grid (turning with it) and in front of the target.
  sb::GameObjectRef infoSpot;
  if (dirSpot) {
    sb::GameObject* modelSpot =
        sb::Instantiate(dirSpot.get(), {Data::gridX / 2.0f - 0.5f, 1, -1.5f}, sb::Quat::Identity());
    modelSpot->SetActive(true);
    modelSpot->name = "modelSpot";
    modelSpot->transform().SetParent(model, true);
    sb::GameObject* spot =
        sb::Instantiate(dirSpot.get(), info->transform().position() + sb::Vector3{0, 0, -Data::gridZ / 2.0f + 0.4f},
                        sb::Quat::Identity());
    spot->SetActive(true);
    spot->name = "infoSpot";
    spot->transform().SetLocalScale(spot->transform().localScale() * 0.5f);
    infoSpot = spot;
  }
  StartRoutine(TurnGrid(infoSpot));
}
