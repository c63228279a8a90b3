#include "core/GotoUpperLayer.hpp"

#include <string_view>

#include "core/CreateGrid.hpp"
#include "core/Data.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "core/LevelFile.hpp"
#include "editor/EditorGrid.hpp"
#include "guidance/HintSystem.hpp"
#include "scoring/VictoryCheck.hpp"

void GotoUpperLayer::Start() {
  model = sb::GameObject::FindWithTag("Model");
  editorCanvas = sb::GameObject::FindWithTag("Canvas");
}

void GotoUpperLayer::ButtonAddLayer() {
  // After a win or a fail the layers stay as they are.
  if (Data::levelComplete || VictoryCheck::LevelFailed()) return;
  // In a level the work goes no higher than the model's top layer: above it nothing can be right, and a
  // tower of empty grids would hang over the buttons. The editor builds up to what a level file holds.
  if (!Data::editorMode && Data::currentLayer >= Data::modelY) return;
  // A level file holds at most kMaxLayers layers: the editor builds no higher than a level can be written.
  if (Data::editorMode && Data::currentLayer >= LevelFile::kMaxLayers) {
    editor::Say("editor.layermax");
    return;
  }
  if (Data::editorMode && sliderToggle) {
    // The grid size can no longer change once there is a second layer.
    if (editorCanvas)
      for (sb::GameObject* child : editorCanvas->transform().children()) {
        if (child->IsDestroyed()) continue;
        if (child->name == "SliderX" || child->name == "SliderZ") child->SetActive(false);
      }
    sliderToggle = false;
  }

  Data::currentLayer += 1;
  if (Data::layerCount < Data::currentLayer) {
    if (!model) model = Data::model;
    if (Data::editorMode) {
      Data::layerMemberArray(1);
      sb::GameObject* pieces = sb::GameObject::Create("Pieces" + std::to_string(Data::currentLayer));
      pieces->tag = "PiecesParent";
      if (model) pieces->transform().SetParent(model.get(), false);
    }
    // The new grid is made on the unturned model and then turned with it.
    const sb::Quaternion turn = model ? model->transform().rotation() : sb::Quat::Identity();
    if (model) model->transform().SetRotation(sb::Quat::Identity());
    Data::layerCount = Data::currentLayer;
    if (auto* grid = GetComponent<CreateGrid>()) grid->MakeGrid(true);
    if (model) model->transform().SetRotation(turn);
  }

  if (auto* layers = GetComponent<LayerChangeFunctions>()) layers->OnLayerChange();
  if (!Data::editorMode && !Data::levelComplete)
    if (auto* h = Data::hints.get()) h->SkillHandler(true);
}
