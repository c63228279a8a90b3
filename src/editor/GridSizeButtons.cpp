#include "editor/GridSizeButtons.hpp"

#include <string_view>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/EditorGrid.hpp"

namespace {

// The grids of every layer: the children of "Model" named "Layer<n>".
std::vector<sb::GameObject*> LayerGrids() {
  std::vector<sb::GameObject*> out;
  if (!Data::model) return out;
  for (sb::GameObject* child : Data::model->transform().children())
    if (!child->IsDestroyed() && std::string_view(child->name).starts_with("Layer")) out.push_back(child);
  return out;
}

void Reallocate() {
  if (auto* members = Data::gridMembers.get()) members->SetLayerMembers();
}

}  // namespace

void GridSizeButtons::Start() {
  cameraAnchor = Data::cameraAnchor;
  mainCamera = Data::mainCamera;
  editor::ShowGridSize();
}

// Each side is held to what a level file can hold: the plus button stops when either side is at the largest,
// the minus button when either is at one cell (the sliders can set the sides apart).
void GridSizeButtons::PlusButton() {
  if (!Data::editorMode) return;
  if (Data::gridX >= editor::MaxGridSide() || Data::gridZ >= editor::MaxGridSide()) {
    editor::Say("editor.gridmax");
    return;
  }
  const int oldX = Data::gridX, oldZ = Data::gridZ;
  Data::gridX += 1;
  Data::gridZ += 1;
  Grow();
  Reallocate();
  editor::FollowGridMiddle(oldX, oldZ);
  editor::ShowGridSize();
}

void GridSizeButtons::MinusButton() {
  if (!Data::editorMode) return;
  if (Data::gridX <= 1 || Data::gridZ <= 1) {
    editor::Say("editor.gridmin");
    return;
  }
  const int oldX = Data::gridX, oldZ = Data::gridZ;
  Data::gridX -= 1;
  Data::gridZ -= 1;
  Shrink();
  Reallocate();
  editor::FollowGridMiddle(oldX, oldZ);
  editor::ShowGridSize();
}

void GridSizeButtons::Shrink() {
  for (sb::GameObject* grid : LayerGrids())
    for (sb::GameObject* cell : grid->transform().children()) {
      if (cell->IsDestroyed()) continue;
      auto* info = cell->GetComponent<PieceInfo>();
      if (info && (info->x == Data::gridX || info->z == Data::gridZ)) sb::Destroy(cell);
    }
  // The blocks on the row and column that went go too, with their counts.
  editor::RemoveBlocksOutsideGrid();
}

void GridSizeButtons::Grow() {
  sb::GameObject* model = Data::model.get();
  const sb::Quaternion turn = model ? model->transform().rotation() : sb::Quat::Identity();
  if (model) model->transform().SetRotation(sb::Quat::Identity());
  for (int n = 1; n <= Data::layerCount; ++n) {
    sb::Transform* gridT = model ? model->transform().Find("Layer" + std::to_string(n)) : nullptr;
    if (!gridT) continue;
    sb::GameObject* first = nullptr;
    for (sb::GameObject* cell : gridT->children())
      if (!cell->IsDestroyed() && cell->name.starts_with("grid_X0_Z0_")) first = cell;
    if (!first) continue;
    const sb::Vector3 origin = first->transform().position();
    const std::string y = std::to_string(n);
    auto add = [&](int x, int z) {
      sb::GameObject* cell =
          sb::Instantiate(first, origin + sb::Vector3{static_cast<float>(x), 0, static_cast<float>(z)},
                          first->transform().rotation(), gridT);
      cell->name = "grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + y;
      cell->tag = "Layer";
      if (auto* info = cell->GetComponent<PieceInfo>()) info->WriteData(n, x, z, 0, 0, 0);
    };
    for (int z = 0; z < Data::gridZ; ++z) add(Data::gridX - 1, z);
    for (int x = 0; x < Data::gridX - 1; ++x) add(x, Data::gridZ - 1);
  }
  if (model) model->transform().SetRotation(turn);
}
