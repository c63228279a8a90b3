#include "scoring/VictoryPanelBehaviour.hpp"

void VictoryPanelBehaviour::ShowStarCollection() {}

void VictoryPanelBehaviour::DelayProceedButton() {}

void VictoryPanelBehaviour::AdjustStars() {}

void VictoryPanelBehaviour::PrepareForCustomJump() {}
