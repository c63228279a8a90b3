// Takes a block away when it is tapped: in the deconstruction exercise the blocks that are not part of the
// target go, and tapping a block of the target is a mistake; in the editor any block goes.
#pragma once

#include "platform/Platform.hpp"

class ComboBehaviour;

class ObjectRemover : public sb::Behaviour<ObjectRemover> {
 public:
  sb::Handle<ComboBehaviour> cBeha;

  void Remove(sb::GameObject* block);

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
