// Puts a block where the player tapped: on a cell, or on top of a block. Every block is judged at once against
// the target; a wrong one never stays (the hint system rejects it), so the placed matrix only holds right blocks.
#pragma once

#include "platform/Platform.hpp"

class ObjectPlacer : public sb::Behaviour<ObjectPlacer> {
 public:
  float yOffset = -0.5f;
  sb::GameObjectRef piece;  // the block template
  sb::GameObjectRef grid;   // the object tapped
  sb::Vector3 offSet{0, 0, 0};

  // A tap on `obj` (a cell with offset (0,0,0), a block with (0,1,0)): places a block if the guards allow it,
  // then runs the model check.
  void Procedure(sb::GameObject* obj, sb::Vector3 offSetVector);
  // Makes the block for the tap remembered in `grid` and `offSet` from the template `newPiece` and judges it.
  void Place(sb::GameObject* newPiece);
  void PieceCases();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  // The editor's placing: a block on the cell unless one stands there already.
  void EditorPlace(int layer, int x, int z);
};
