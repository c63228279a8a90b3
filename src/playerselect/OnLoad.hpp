// The start of the player-selection scene: the practice profile is cleared, the players are listed on the drum,
// the settings are read and applied, and the scene's texts follow the stored language.
#pragma once

#include "platform/Platform.hpp"

class OnLoad : public sb::Behaviour<OnLoad> {
 public:
  sb::GameObjectRef playerDataButton;     // the progress graph button
  sb::GameObjectRef customModeButton;     // the practice button
  sb::GameObjectRef removePlayersButton;  // shown only in the desktop editor build
  sb::GameObjectRef languagePanel;        // template of the language choice panel
  sb::GameObjectRef reviewGamePanel;      // template of the review prompt

  static constexpr float kGraphButtonPause = 0.5f;  // seconds the graph button waits before it takes presses

  // Desktop editor build only: every player (and every removed player) goes, folders and all.
  void RemovePlayersButton();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine GraphButtonPause();
};
