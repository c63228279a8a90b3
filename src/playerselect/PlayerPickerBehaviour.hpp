// One entry of the rolling list of players: a tap starts the game for that player (or, on the add-player entry,
// asks for a name), a long press opens the player's options, and the entry bobs gently, glows when it is the only
// one, and grows or shrinks away when a tap is taken.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class PlayerPickerBehaviour : public sb::Behaviour<PlayerPickerBehaviour> {
 public:
  sb::Handle<sb::Text> nameText;
  sb::Handle<sb::Text> shadow;
  sb::Handle<sb::Button> button;
  sb::Handle<sb::RectTransform> rect;
  sb::Handle<sb::Image> img;        // the add-player picture
  sb::Handle<sb::Image> imgShadow;  // and its shadow
  std::string pickerName;           // the player's name, or "__AddPlayer"
  bool allowClick = true;

  // How long a finger may rest before lifting for a tap, and how long it must rest for the options, in frames of
  // 60 a second (timed by the clock, so a slower or faster screen keeps the same feel).
  static constexpr int kTapFrames = 15;
  static constexpr int kLongPressFrames = 45;  // after kTapFrames
  static constexpr float kPlayDelay = 0.5f;    // seconds between the tap and the start

  bool isAddPlayer() const;

  // The pointer-down trigger of the entry.
  void Pressed();
  // A tap from the keyboard (Return or the space bar on the entry the keys have brought to the middle).
  void KeyTap();
  // Starts the game for the entry's player, or opens the name input on the add-player entry.
  void Play();
  // Locks the list after a tap: every other entry shrinks away and stops reacting; this one grows when
  // `interactable` is false.
  void ToggleItemsInteractable(bool interactable, const std::string& stayActive);

  void StartGlow();
  void Shrink();
  void Grow();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine TapOrLongPress(int finger);
  sb::Routine TapAccepted();
  sb::Routine Glow();
  sb::Routine GrowRoutine();
  sb::Routine ShrinkRoutine();
  sb::Routine Bob();
  void LongPress();
  bool steppedAside_ = false;  // the add-player entry, once its name card is open
};
