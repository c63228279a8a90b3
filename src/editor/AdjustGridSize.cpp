#include "editor/AdjustGridSize.hpp"

#include <algorithm>

#include "core/CreateGrid.hpp"
#include "core/Data.hpp"
#include "editor/EditorGrid.hpp"

namespace {

int ValueOf(const sb::GameObjectRef& o, int otherwise) {
  auto* slider = o ? o->GetComponent<sb::Slider>() : nullptr;
  if (!slider) return otherwise;
  // Held to the sides a level file can hold, whatever range the slider was given.
  return std::clamp(static_cast<int>(slider->value()), 1, editor::MaxGridSide());
}

}  // namespace

void AdjustGridSize::AdjustGrid() {
  if (!Data::editorMode) return;
  const int oldX = Data::gridX, oldZ = Data::gridZ;
  const int x = ValueOf(xSlider, oldX), z = ValueOf(zSlider, oldZ);
  if (x == oldX && z == oldZ) return;
  Data::gridX = x;
  Data::gridZ = z;

  // The current layer's grid is made anew at the new size, on the unturned model.
  sb::GameObject* model = Data::model.get();
  if (model) {
    if (sb::Transform* old = model->transform().Find("Layer" + std::to_string(Data::currentLayer))) {
      // Out of the way at once, so nothing finds the old grid or its cells by name in this frame.
      sb::GameObject* grid = old->gameObject();
      grid->name += "_gone";
      grid->tag = "Untagged";
      for (sb::GameObject* cell : grid->transform().children()) cell->name += "_gone";
      sb::Destroy(grid);
    }
  }
  const sb::Quaternion turn = model ? model->transform().rotation() : sb::Quat::Identity();
  if (model) model->transform().SetRotation(sb::Quat::Identity());
  if (auto* grid = GetComponent<CreateGrid>()) grid->MakeGrid(true);  // allocates the placed matrix afresh too
  if (model) model->transform().SetRotation(turn);

  // Blocks the smaller grid no longer holds go with their counts.
  editor::RemoveBlocksOutsideGrid();
  editor::FollowGridMiddle(oldX, oldZ);
  editor::ShowGridSize();
}
