// The autoplayer's own knobs, for tests that need a child of one kind: by default each level draws a mood
// (mostly careful, sometimes playful, now and then tired) from the seed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/App.hpp"

namespace app {

struct AutoplayStyle {
  // When set, every level is played in this mood instead of a drawn one (chances per action, 0..1).
  struct Mood {
    double mistake = 0;       // a wrong tap instead of a right one
    double earlyCheck = 0;    // the check button pressed before the model is done
    double curiousVisit = 0;  // one look up a layer and back down, in the middle of the first layer
  };
  std::optional<Mood> mood;
};

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed, const AutoplayStyle& style);

}  // namespace app
