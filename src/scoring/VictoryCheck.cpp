#include "scoring/VictoryCheck.hpp"

#include "scoring/VictoryPanelBehaviour.hpp"

void VictoryCheck::CheckButton() {}

void VictoryCheck::CheckVictory() {}

void VictoryCheck::JumpToNext(bool screen) {
  (void)screen;
}

void VictoryCheck::JumpToNextProtocol(bool screen) {
  (void)screen;
}
