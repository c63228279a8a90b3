// The world history "History.dat": the position on the path of worlds and a record per level.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class SaveHistory : public sb::Behaviour<SaveHistory> {
 public:
  std::string fileName = "History.dat";

  void WriteHistoryFile();
  void RevertPlayedLevel();
  int ReturnCurrentWorld();
  int ReturnCurrentStep();
  void ReturnToWorldZero();
  void CreateFile(const std::string& path);
};
