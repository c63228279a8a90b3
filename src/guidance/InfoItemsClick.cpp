/*
 * Answers a tap on the target model with a short animation, run as a routine that moves the model
 * a little each frame. It fetches the model afresh every frame and stops if it has gone.
 */
#include "guidance/InfoItemsClick.hpp"

#include <cmath>

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"

namespace {
constexpr float kTwoPi = 2 * sb::Mathf::PI;
}

void InfoItemsClick::OnMouseUpAsButton() {
  if (!allowClick) return;
  if (auto* s = Data::sounds.get()) s->Neutral();
  StartRoutine(Data::symmetryMode ? Wobble() : Bob());
}

sb::Routine InfoItemsClick::Wobble() {
  for (int i = 1; i <= 30; ++i) {
    sb::GameObject* info = Data::infoModel.get();
    if (!info) co_return;
    // A step, not an angle: over the full sine period the steps add up to zero, undoing the tilt.
    const float z = 0.5f * std::sin(kTwoPi * i / 30.0f);
    info->transform().Rotate(sb::Vector3{0, 0, 1}, z, sb::Transform::Space::Self);
    info->transform().Translate({0, -0.05f * z, 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine InfoItemsClick::Bob() {
  for (int i = 1; i <= 45; ++i) {
    sb::GameObject* info = Data::infoModel.get();
    if (!info) co_return;
    // The minus sign sends it down first, by about 0.7 units, then back.
    info->transform().Translate({0, 0.05f * std::sin(-kTwoPi * i / 45.0f), 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
}
