// The level editor's buttons that grow and shrink the grid by one cell in x and z, on every layer.
#pragma once

#include "platform/Platform.hpp"

class GridSizeButtons : public sb::Behaviour<GridSizeButtons> {
 public:
  sb::GameObjectRef tempParent;
  sb::GameObjectRef cameraAnchor;  // taken from Data when the component starts
  sb::GameObjectRef mainCamera;    // taken from Data when the component starts

  void PlusButton();
  void MinusButton();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Grow();
  void Shrink();
};
