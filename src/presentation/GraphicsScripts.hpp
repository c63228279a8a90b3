// The grid's look in the building scene: the grid material made opaque at start, the grids shown and hidden,
// the grid grown in or shrunk away over 15 frames, and the grid material switched to a see-through mode.
#pragma once

#include <memory>

#include "platform/Platform.hpp"

class GraphicsScripts : public sb::Behaviour<GraphicsScripts> {
 public:
  std::shared_ptr<sb::Material> gridMaterial;  // the grid cells' material
  sb::GameObjectRef gridPieces;

  static constexpr int kGrowFrames = 15;

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // Shows or hides the target model's "Grid" children and the building model's "Layer1" children.
  void GridSetActive(bool active);
  // Grows the grid in (dir > 0) or shrinks it away (dir < 0) over 15 frames.
  void DisappearGrid(int dir);
  // The grid material in a see-through, premultiplied-alpha mode.
  void SwapRenderingMode(int mode);

 private:
  sb::Routine DisappearGridRoutine(int dir);
  float fullScale_ = 0;  // the layers' own scale, remembered so a grid shrunk away grows back to it
};
