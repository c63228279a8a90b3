// Builds the target model from the target matrix ("CopyModel"), or fills the player's grid with blocks for the
// deconstruction exercise ("RemovePieces"): the blocks of the target stay, the others are to be taken away.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class InstantiateModelFromText : public sb::Behaviour<InstantiateModelFromText> {
 public:
  sb::GameObjectRef layerParent;  // template of a target layer container

  // "CopyModel" or "RemovePieces"; any other word does nothing.
  void InstantiateModel(const std::string& gameMode);

  bool WantsUpdate() const override { return false; }
};
