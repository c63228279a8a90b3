// What the editor canvas shows besides its controls: its texts in the chosen language, and a line that counts
// the blocks of the model and tells the layer being built. In the editor the level's own buttons that mean
// nothing there (the check button, the home button) are put away.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.hpp"

class EditorView : public sb::Behaviour<EditorView> {
 public:
  std::vector<std::pair<sb::Handle<sb::Text>, std::string>> texts;  // each label and its role (scene set-up)
  sb::Handle<sb::Text> infoText;                                    // "Blocks: 3   Layer 1 of 2"
  std::vector<sb::GameObjectRef> hideInEditor;                      // the level's buttons the editor has no use for
  std::vector<sb::GameObjectRef> showInEditor;  // editor things that wait hidden outside the editor canvas

  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  void ShowBlocksBelow();
  int shownCount_ = -1, shownLayer_ = -1, shownLayers_ = -1, shownSizeX_ = -1, shownSizeZ_ = -1;
};
