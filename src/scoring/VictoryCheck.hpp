// Decides when a level is won. A wrong block never stays, so the model is always a part of the target and the
// level is complete when the counted pieces reach the target's count; the player confirms with the check
// button (pressing it too early is a mistake). A win gives stars by mistakes, records the result and runs the
// closing turn. The same check, run after every tap, moves the work up a layer when the current one is done.
#pragma once

#include "platform/Platform.hpp"

class VictoryPanelBehaviour;

class VictoryCheck : public sb::Behaviour<VictoryCheck> {
 public:
  sb::GameObjectRef symmetryLine;  // set by the symmetry set-up, erased on a win
  int stars = 0;                   // stars earned by this win (1-3)
  bool won = false;
  bool manualCheck = false;  // a check started by a button is running
  sb::GameObjectRef checkButton;
  sb::Handle<VictoryPanelBehaviour> victoryBeha;
  bool jumpCheck = false;        // the practice skip is running
  sb::GameObjectRef sceneLight;  // flashed red on a wrong check
  sb::GameObjectRef modeling;    // the building area slid away by the practice skip
  sb::GameObjectRef nextLevelButton;

  // The check button.
  void CheckButton();
  // After every tap, and from the buttons.
  void CheckVictory();
  // The skip button (`screen` is set on the button in the scene).
  void JumpToNext(bool screen);
  // Ends the level as skipped and starts the next one.
  void JumpToNextProtocol(bool screen);

  // Stars for the mistakes of a won level: none 3, one to three 2, more 1.
  static int StarsFor(int mistakes);
  // The fifth mistake has failed this level (practice levels never fail). A failed level takes no more taps,
  // layer changes or checks.
  static bool LevelFailed();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void VictorySequence();
  sb::Routine EraseSymmetryLine();
  sb::Routine ClosingTurn();
  sb::Routine Sink();
  sb::Routine WidenCamera();
  sb::Routine DelayPanel();
  sb::Routine LockCheckButton();
  sb::Routine RedFlash();
  sb::Routine SlideAway();

  sb::RoutineHandle flash_;
  bool lightKept_ = false;  // the light's own colour and intensity, taken once before its first flash
  sb::Color lightColor_;
  float lightIntensity_ = 1;
  bool skipping_ = false;  // the skip has been pressed: a second press does nothing
  bool skipDone_ = false;  // the level has been ended by skipping
};
