// Turns its object (a camera rig) about the vertical axis with the up and down keys or a one-finger swipe up and
// down. The game's menus have no turning rig of their own (the player picker rolls its own drum, and the graph
// turns the scene's camera itself), so no scene carries it; it is kept whole for a menu that wants one.
#pragma once

#include "platform/Platform.hpp"

class MainMenuCameraControl : public sb::Behaviour<MainMenuCameraControl> {
 public:
  float maxTurnSpeed = 1.0f;  // degrees a frame at most, from a swipe
  float turnSpeed = 0.2f;     // degrees a frame per pixel of a swipe

  static constexpr float kKeyTurn = 0.5f;  // degrees a frame while a key is held
  static constexpr float kPhoneMaxTurnSpeed = 0.3f, kPhoneTurnSpeed = 0.5f;

  void Start() override;
  void Update() override;
};
