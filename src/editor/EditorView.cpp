#include "editor/EditorView.hpp"

#include <set>
#include <utility>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/EditorGrid.hpp"
#include "editor/EditorSession.hpp"
#include "editor/EditorTexts.hpp"

// Above the first layer the tiles of the layer being built lie over the blocks below and would hide them: there
// the tile is not drawn, so the designer sees the whole model while building on top of it. The tile still takes
// the tap (its place is above the block's top), so a tap on what shows there puts a block on top.
void EditorView::ShowBlocksBelow() {
  sb::GameObject* model = Data::model.get();
  sb::Transform* grid = model ? model->transform().Find("Layer" + std::to_string(Data::currentLayer)) : nullptr;
  if (!grid) return;
  std::set<std::pair<int, int>> under;
  for (sb::GameObject* block : sb::GameObject::FindGameObjectsWithTag("ModelPiece"))
    if (auto* info = block->GetComponent<PieceInfo>(); info && info->y < Data::currentLayer)
      under.emplace(info->x, info->z);
  for (sb::GameObject* cell : grid->children()) {
    if (cell->IsDestroyed()) continue;
    auto* info = cell->GetComponent<PieceInfo>();
    auto* r = cell->GetComponent<sb::MeshRenderer>();
    if (info && r) r->SetEnabled(!under.count({info->x, info->z}));
  }
}

void EditorView::Start() {
  if (!Data::editorMode) {
    SetEnabled(false);
    return;
  }
  // The settings are read at start-up, after the scene was built: the texts follow the language from here.
  for (auto& [text, role] : texts)
    if (text) text->text = editor::Text(role);
  for (auto& o : hideInEditor)
    if (o) o->SetActive(false);
  for (auto& o : showInEditor)
    if (o) o->SetActive(true);
  // Back from playing a made level: the model tried is built again, to go on with.
  if (EditorSession* session = EditorSession::Find(); session && !session->reopenPath.empty()) {
    const std::string path = session->reopenPath;
    session->reopenPath.clear();
    if (auto* writer = GetComponent<CreateTextFile>()) writer->OpenLevel(path);
  }
  // The camera stands where the start-up puts it and looks at the middle of the grid, so every cell shows.
  editor::FrameGrid();
  Update();
}

void EditorView::Update() {
  if (!Data::editorMode) return;
  if (Data::modelMemberCount == shownCount_ && Data::currentLayer == shownLayer_ && Data::layerCount == shownLayers_ &&
      Data::gridX == shownSizeX_ && Data::gridZ == shownSizeZ_)
    return;
  shownSizeX_ = Data::gridX;
  shownSizeZ_ = Data::gridZ;
  shownCount_ = Data::modelMemberCount;
  shownLayer_ = Data::currentLayer;
  shownLayers_ = Data::layerCount;
  ShowBlocksBelow();
  if (infoText)
    infoText->text =
        editor::Fill(editor::Text("editor.info"),
                     {std::to_string(shownCount_), std::to_string(shownLayer_), std::to_string(shownLayers_)});
}
