// The quit button's keeper: on every desktop (wherever the game works as a computer game, never on a phone)
// it shows its items, the quit button among them; ShutDownApplication() ends the game.
#pragma once

#include <vector>

#include "platform/Platform.hpp"

class ShutDownButton : public sb::Behaviour<ShutDownButton> {
 public:
  std::vector<sb::GameObjectRef> activateItems;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  void ShutDownApplication();
};
