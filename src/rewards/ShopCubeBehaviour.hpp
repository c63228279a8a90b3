// The store's big cube, which wears the styles in use: a tap on it gives a soft sound and a little squeeze.
#pragma once

#include "platform/Platform.hpp"

class ShopCubeBehaviour : public sb::Behaviour<ShopCubeBehaviour> {
 public:
  void Start() override;
  bool WantsUpdate() const override { return false; }
  void Pressed();

 private:
  sb::Routine Squeeze();
  bool squeezing_ = false;
};
