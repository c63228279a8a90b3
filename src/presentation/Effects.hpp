// The block and interface effects of the building scene.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class Effects : public sb::Behaviour<Effects> {
 public:
  bool enableHints = true;
  bool enableLaser = true;
  float blockSize = 0.9f;
  sb::GameObjectRef lastPiece;  // the object tapped last

  void BounceGrid(sb::GameObject* cell, float seconds);
  void IncorrectGridClick(sb::GameObject* cell);
  void BlockShrinker(bool remove, sb::GameObject* block);
  void ShootingSpawner(sb::GameObject* block);
  void AdjustStartUpTransparency(int direction);
  void EdgeGlow();
  void SunShafts();
};
