// The settings shared by all players ("Settings.dat"): read, applied and written.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include <array>
#include <string>

#include "platform/Platform.hpp"

class GameSettings : public sb::Behaviour<GameSettings> {
 public:
  std::string fileName = "/Settings.dat";
  std::array<int, 10> settings{1, 1, 1, 1, 0, 1, 1, 1, 0, 1};
  int languageCount = 3;

  void GetSettings();
  void ApplySettings();
  void WriteSettings();
};
