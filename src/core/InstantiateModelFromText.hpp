// Builds the target model, or fills the grid with blocks for the deconstruction exercise.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

#include <string>

class InstantiateModelFromText : public sb::Behaviour<InstantiateModelFromText> {
 public:
  sb::GameObjectRef layerParent;  // template of a target layer container

  void InstantiateModel(const std::string& gameMode);
};
