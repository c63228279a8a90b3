#include "presentation/Sounds_Basic.hpp"

void Sounds_Basic::GetRefs() {}

void Sounds_Basic::Failure(bool levelFailed) {
  (void)levelFailed;
}

void Sounds_Basic::Success() {}

void Sounds_Basic::RiseBlock(float volume, float pitch) {
  (void)volume;
  (void)pitch;
}

void Sounds_Basic::LevelComplete() {}

void Sounds_Basic::Stars(int kind, int count) {
  (void)kind;
  (void)count;
}
