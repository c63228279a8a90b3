/*
 * Swings a spotlight's cone in small sine steps; one round of fifteen adds up to about zero, so
 * the angle does not drift.
 */
#include "presentation/SpotLightBehaviour.hpp"

#include <cmath>

float SpotLightBehaviour::StepDegrees(int i) {
  return std::sin(static_cast<float>(i) / kSteps * 2 * sb::Mathf::PI) / 3;
}

void SpotLightBehaviour::StartLight() { StartRoutine(Flicker()); }

sb::Routine SpotLightBehaviour::Flicker() {
  for (int i = 0;; i = (i + 1) % kSteps) {
    if (auto* light = GetComponent<sb::Light>()) light->spotAngle += StepDegrees(i);
    co_await sb::WaitForSeconds{kStepSeconds};
  }
}
