// The panel shown when a level is failed (the fifth mistake): the check button goes, and after a moment the
// panel and a soft glow along the screen edge appear. Its going-on button leads to the next level.
#pragma once

#include "platform/Platform.hpp"

class FailPanelBehaviour : public sb::Behaviour<FailPanelBehaviour> {
 public:
  sb::GameObjectRef checkButton;  // taken from the check when not given
  sb::GameObjectRef panel;
  sb::Color edgeCol{1.0f, 0.55f, 0.4f, 0.7f};  // a warm, soft coral: the level is over, calmly
  // The full-screen edge image (the effects' screen edge when they have one).
  sb::GameObjectRef screenEdge;

  void Start() override;
  void OnFail();
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine ShowPanel();
};
