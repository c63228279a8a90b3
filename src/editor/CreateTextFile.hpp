// The level editor's writer of level files.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

#include <string>

class CreateTextFile : public sb::Behaviour<CreateTextFile> {
 public:
  std::string fileName = "level1";
  std::string firstLine = "GameMode:";
  int gameMode = 0;

  void fileWriter();
  void SetNaming();
  void setFormat(int number);
};
