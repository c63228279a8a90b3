#include "presentation/Effects.hpp"

void Effects::BounceGrid(sb::GameObject* cell, float seconds) {
  (void)cell;
  (void)seconds;
}

void Effects::IncorrectGridClick(sb::GameObject* cell) {
  (void)cell;
}

void Effects::BlockShrinker(bool remove, sb::GameObject* block) {
  (void)remove;
  (void)block;
}

void Effects::ShootingSpawner(sb::GameObject* block) {
  (void)block;
}

void Effects::AdjustStartUpTransparency(int direction) {
  (void)direction;
}

void Effects::EdgeGlow() {}

void Effects::SunShafts() {}
