// After the layer buttons change the layer being built: only the grid of that layer answers taps, the hint
// system looks at the right blocks, and the camera (and the symmetry line) follow the layer up and down.
#pragma once

#include <vector>

#include "platform/Platform.hpp"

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
  // The camera and the symmetry line move to the current layer, one layer's move for each layer of
  // difference. Part of every layer change, also the check's own move up when a layer is complete.
  void FollowLayer();

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine CameraHeightChange(int direction);
};
