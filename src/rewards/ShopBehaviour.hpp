// The block style shop: puts the chosen style on the block templates.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ShopBehaviour : public sb::Behaviour<ShopBehaviour> {
 public:
  void ApplyShop(bool startUp);
  void ProceedButton();
};
