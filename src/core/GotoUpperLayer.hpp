// The up button: moves the work one layer up, making that layer's grid the first time. There is no upper
// limit: the player may build grids above the model's height.
#pragma once

#include "platform/Platform.hpp"

class GotoUpperLayer : public sb::Behaviour<GotoUpperLayer> {
 public:
  sb::GameObjectRef model;         // "Model", taken when the component starts
  sb::GameObjectRef editorCanvas;  // the object tagged "Canvas", taken when the component starts
  bool sliderToggle = true;

  void ButtonAddLayer();

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
