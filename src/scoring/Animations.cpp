#include "scoring/Animations.hpp"

void Animations::Animation(int number) {
  (void)number;
}
