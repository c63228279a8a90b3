#include "core/LayerChangeFunctions.hpp"

#include <string>

#include "core/Data.hpp"
#include "core/PiecesList.hpp"

namespace {

constexpr float kCameraStep = 0.05f;  // units per frame
constexpr int kCameraFramesPerLayer = 20;

sb::GameObject* Named(const std::vector<sb::GameObjectRef>& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o && o->name == name) return o.get();
  return nullptr;
}

// The layer the grid cells are made in (the cell template's).
int CellLayer() {
  if (auto* list = Data::piecesList.get())
    if (!list->Pieces.empty() && list->Pieces[0]) return list->Pieces[0]->layer;
  return sb::Layers::Default;
}

// Makes the cells of a grid answer taps or not; in the editor the cells of other layers are also hidden.
void SetCellsTappable(sb::GameObject* grid, bool tappable) {
  for (sb::GameObject* cell : grid->transform().children()) {
    if (cell->IsDestroyed()) continue;
    cell->layer = tappable ? CellLayer() : sb::Layers::IgnoreRaycast;
    if (Data::editorMode) cell->SetActive(tappable);
  }
}

}  // namespace

void LayerChangeFunctions::OnLayerChange() {
  pieceParents.clear();
  gridParents.clear();
  for (sb::GameObject* o : sb::GameObject::FindGameObjectsWithTag("PiecesParent")) pieceParents.emplace_back(o);
  for (sb::GameObject* o : sb::GameObject::FindGameObjectsWithTag("GridParent")) gridParents.emplace_back(o);
  Data::gridParent = nullptr;
  Data::pieceParent = nullptr;

  // The neighbouring layers answer no taps.
  const int current = Data::currentLayer;
  for (int neighbour : {current + 1, current - 1}) {
    if (auto* p = Named(pieceParents, "Pieces" + std::to_string(neighbour))) Data::pieceParent = p;
    if (auto* g = Named(gridParents, "Layer" + std::to_string(neighbour))) Data::gridParent = g;
    if (Data::gridParent) SetCellsTappable(Data::gridParent.get(), false);
  }

  // The current layer. Its cells answer taps again: they were put out of reach when the player left this layer,
  // and a layer whose grid stayed untappable could never be finished. The hints look at the blocks this layer
  // is built on: the container of the layer below (on layer 1, layer 1's own).
  const int base = current > 1 ? current - 1 : 1;
  if (auto* p = Named(pieceParents, "Pieces" + std::to_string(base))) Data::pieceParent = p;
  if (auto* g = Named(gridParents, "Layer" + std::to_string(current))) {
    Data::gridParent = g;
    SetCellsTappable(g, true);
  }

  FollowLayer();
}

void LayerChangeFunctions::FollowLayer() {
  // The camera follows the layer; the symmetry line stays with it both ways, so it never drifts above the model.
  const int current = Data::currentLayer;
  const int direction = current > previousCameraHeight ? 1 : -1;
  for (int layer = previousCameraHeight; layer != current; layer += direction) {
    StartRoutine(CameraHeightChange(direction));
    if (Data::symmetryMode && symmetryLine)
      symmetryLine->transform().Translate({0, static_cast<float>(direction), 0}, sb::Transform::Space::World);
  }
  previousCameraHeight = current;
}

sb::Routine LayerChangeFunctions::CameraHeightChange(int direction) {
  for (int i = 0; i < kCameraFramesPerLayer; ++i) {
    sb::GameObject* cam = Data::mainCamera.get();
    if (!cam) co_return;
    cam->transform().Translate({0, kCameraStep * static_cast<float>(direction), 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
}
