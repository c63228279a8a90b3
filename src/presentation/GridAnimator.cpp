/*
 * Start chooses the delay and launches Bob, which nudges the object up and down in an endless
 * loop.
 */
#include "presentation/GridAnimator.hpp"

#include <cmath>

#include "core/Data.hpp"
#include "progress/PlayerInfo.hpp"

void GridAnimator::Start() {
  if (Data::editorMode) return;
  delay_ = 0;
  const int rank = Data::pI ? Data::pI->rank : 0;
  if (rank >= 4 && (Data::copyMode || Data::removePiecesMode)) delay_ += 1;
  delay_ += sb::Random::Range(0.0f, 3.0f);
  StartRoutine(Bob());
}

sb::Routine GridAnimator::Bob() {
  co_await sb::WaitForSeconds{delay_};
  for (;;) {
    for (int i = 1; i <= kSteps; ++i) {
      // A step added to the position, not a height: the offset peaks near 0.057 at step 90, and
      // the full cycle cancels out.
      const float rise = kHeight * std::sin(2 * sb::Mathf::PI * static_cast<float>(i) / kSteps);
      transform().SetPosition(transform().position() + sb::Vector3{0, rise, 0});
      co_await sb::WaitForNextFrame{};
      co_await sb::WaitForNextFrame{};
    }
  }
}
