// The splash scene's only component: as soon as it is made it asks for the player-selection scene (scene 0).
#pragma once

#include "platform/Platform.hpp"

class SplashScreen : public sb::Behaviour<SplashScreen> {
 public:
  static constexpr int kPlayerSelectionScene = 0;

  void Awake() override { sb::SceneManager::LoadScene(kPlayerSelectionScene); }
  bool WantsUpdate() const override { return false; }
};
