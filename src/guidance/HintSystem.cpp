#include "guidance/HintSystem.hpp"

void HintSystem::SkillHandler(bool start) {
  (void)start;
}

void HintSystem::InstantClue() {}

void HintSystem::ModelPieceHandler(sb::GameObject* block, sb::GameObject* obj) {
  (void)block;
  (void)obj;
}
