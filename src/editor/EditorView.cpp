#include "editor/EditorView.hpp"

#include "core/Data.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/EditorGrid.hpp"
#include "editor/EditorSession.hpp"
#include "editor/EditorTexts.hpp"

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
  if (!Data::editorMode || !infoText) return;
  if (Data::modelMemberCount == shownCount_ && Data::currentLayer == shownLayer_ && Data::layerCount == shownLayers_)
    return;
  shownCount_ = Data::modelMemberCount;
  shownLayer_ = Data::currentLayer;
  shownLayers_ = Data::layerCount;
  infoText->text = editor::Fill(editor::Text("editor.info"), {std::to_string(shownCount_), std::to_string(shownLayer_),
                                                              std::to_string(shownLayers_)});
}
