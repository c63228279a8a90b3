// The result panel of a won level.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class VictoryPanelBehaviour : public sb::Behaviour<VictoryPanelBehaviour> {
 public:
  int willGetStars = 0;

  void ShowStarCollection();
  void DelayProceedButton();
  void AdjustStars();
  void PrepareForCustomJump();
};
