// A flickering spotlight: once started, every 0.025 s its cone widens by sin(i / 15 * 2 pi) / 3 degrees, i
// counting 0 to 14 and round again (a flicker of about 2.7 times a second), for ever.
#pragma once

#include "platform/Platform.hpp"

class SpotLightBehaviour : public sb::Behaviour<SpotLightBehaviour> {
 public:
  static constexpr float kStepSeconds = 0.025f;
  static constexpr int kSteps = 15;

  void StartLight();
  bool WantsUpdate() const override { return false; }
  // The cone's change at step i (a ratio of floats: with whole numbers i / 15 would always be 0).
  static float StepDegrees(int i);

 private:
  sb::Routine Flicker();
};
