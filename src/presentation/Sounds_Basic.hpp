// The sound effects of the building scene.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class Sounds_Basic : public sb::Behaviour<Sounds_Basic> {
 public:
  bool sounds = true;

  void GetRefs();
  void Failure(bool levelFailed);
  void Success();
  void RiseBlock(float volume, float pitch);
  void LevelComplete();
  void Stars(int kind, int count);
};
