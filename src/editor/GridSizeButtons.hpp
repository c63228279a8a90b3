// The level editor's buttons that grow and shrink the grid.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class GridSizeButtons : public sb::Behaviour<GridSizeButtons> {
 public:
  sb::GameObjectRef tempParent;
  sb::GameObjectRef cameraAnchor;
  sb::GameObjectRef mainCamera;

  void PlusButton();
  void MinusButton();
};
