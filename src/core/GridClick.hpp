// On every player cell: a tap puts a block on the cell. In the deconstruction exercise nothing can be placed,
// so the cell only bounces.
#pragma once

#include "platform/Platform.hpp"

class GridClick : public sb::Behaviour<GridClick> {
 public:
  void OnMouseUpAsButton() override;
  bool WantsUpdate() const override { return false; }
};
