// Takes a block away when it is tapped in the deconstruction exercise.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ComboBehaviour;

class ObjectRemover : public sb::Behaviour<ObjectRemover> {
 public:
  sb::Handle<ComboBehaviour> cBeha;

  void Remove(sb::GameObject* block);
};
