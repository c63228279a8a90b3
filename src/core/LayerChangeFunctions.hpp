// Shows the grid of the layer being built and moves the camera with it.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

#include <vector>

class LayerChangeFunctions : public sb::Behaviour<LayerChangeFunctions> {
 public:
  std::vector<sb::GameObjectRef> pieceParents;
  std::vector<sb::GameObjectRef> gridParents;
  sb::GameObjectRef model;
  sb::GameObjectRef symmetryLine;
  // The layer the camera was last set for. The start-up sets it from the freshly reset current layer, so a new
  // level never starts from the last layer of the one before.
  int previousCameraHeight = 1;

  void OnLayerChange();
};
