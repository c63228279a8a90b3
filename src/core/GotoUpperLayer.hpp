// The up button: moves the work one layer up.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class GotoUpperLayer : public sb::Behaviour<GotoUpperLayer> {
 public:
  sb::GameObjectRef model;
  sb::GameObjectRef editorCanvas;
  bool sliderToggle = true;

  void ButtonAddLayer();
};
