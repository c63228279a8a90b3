// On every block: a tap puts a block on top of it (copy and symmetry), or takes it away (deconstruction).
#pragma once

#include "platform/Platform.hpp"

class ObjectClick : public sb::Behaviour<ObjectClick> {
 public:
  void OnMouseUpAsButton() override;
  bool WantsUpdate() const override { return false; }
};
