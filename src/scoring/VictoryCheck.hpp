// Decides when a level is won: the check button, stars, saving the result, the closing turn.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class VictoryPanelBehaviour;

class VictoryCheck : public sb::Behaviour<VictoryCheck> {
 public:
  sb::GameObjectRef symmetryLine;
  int stars = 0;
  bool won = false;
  bool manualCheck = false;
  sb::GameObjectRef checkButton;
  sb::Handle<VictoryPanelBehaviour> victoryBeha;
  bool jumpCheck = false;
  sb::GameObjectRef sceneLight;
  sb::GameObjectRef modeling;
  sb::GameObjectRef nextLevelButton;

  void CheckButton();
  void CheckVictory();
  void JumpToNext(bool screen);
  void JumpToNextProtocol(bool screen);
};
