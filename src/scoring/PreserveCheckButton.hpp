// On the check button: keeps it square on every screen by setting the left edge of its anchor box from its
// height when it starts.
#pragma once

#include "platform/Platform.hpp"

class PreserveCheckButton : public sb::Behaviour<PreserveCheckButton> {
 public:
  void Start() override;
  bool WantsUpdate() const override { return false; }
};
