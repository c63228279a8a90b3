// Judges each placed piece, keeps the level timer and shows hints.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class HintSystem : public sb::Behaviour<HintSystem> {
 public:
  float time = 0;  // seconds of the level so far
  bool camTutDone = false;
  bool camTutorial = false;
  sb::GameObjectRef highlighted;

  void SkillHandler(bool start);
  void InstantClue();
  void ModelPieceHandler(sb::GameObject* block, sb::GameObject* obj);
};
