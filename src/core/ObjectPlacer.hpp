// Puts a block where the player tapped and judges it.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ObjectPlacer : public sb::Behaviour<ObjectPlacer> {
 public:
  float yOffset = -0.5f;
  sb::GameObjectRef piece;  // the block template
  sb::GameObjectRef grid;   // the object tapped
  sb::Vector3 offSet{0, 0, 0};

  void Procedure(sb::GameObject* obj, sb::Vector3 offSetVector);
  void Place(sb::GameObject* newPiece);
  void PieceCases();
};
