// The autoplayer's own knobs, for tests that need a child of one kind: by default each level draws a mood
// (mostly careful, sometimes playful, now and then tired) from the seed.
#pragma once

#include <array>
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

  // A simulated child of known skill (takes the place of `mood`): how likely a right block is, by exercise type
  // and rank, how fast the taps come in game time, and how the child wanders and tires.
  struct Child {
    std::array<double, 3> skill{0.9, 0.9, 0.9};  // chance of a right block at rank 0: copy, symmetry, deconstruction
    double drop = 0.05;        // that chance falls by this share with every rank up
    double pace = 1.0;         // seconds from one tap to the next, on average
    double spread = 0.3;       // how much the pace varies (seconds, one standard deviation)
    double earlyCheck = 0.02;  // chance, per action, of pressing the check button before the model is done
    double lookAround = 0.1;   // chance, per level, of a look up a layer and back
    double fatigue = 0;        // the chance of a wrong block grows by this much with every level played
    // The chance of a right block in a level of this type and rank after `levelsPlayed` levels.
    double RightChance(int exerciseType, int rank, int levelsPlayed) const;
  };
  std::optional<Child> child{};
};

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed, const AutoplayStyle& style);

}  // namespace app
