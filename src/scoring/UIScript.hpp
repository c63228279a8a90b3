// The combo ring, the mistakes ring and the balance text.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

#include <string>

class UIScript : public sb::Behaviour<UIScript> {
 public:
  int textSize = 0;

  void AdjustCombo(int dir);
  void SetMistakes();
  void SetComboText(const std::string& line);
};
