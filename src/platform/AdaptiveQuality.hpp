// Adaptive quality: watches the frame times and picks the quality step (QualitySettings::LookOfStep) the
// machine can hold. Plain C++ with no window or GL, so it is fed frame times and checked in tests.
//
// It steps down one step once the median frame of the last second is over the frame budget, and back up one
// step after several seconds whose median is well under the budget, or once the hold is over when the step
// above fitted the budget through its last long stay (it was left on a passing slow spell, such as a level
// coming in: the lower steps need not be much cheaper for it to be worth having back). It never goes back up
// to a step it left within the last few seconds, and each time it has to leave a step again it waits twice as
// long before trying that step once more, so a machine on the edge of a step settles instead of flickering.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace sb {

class AdaptiveQuality {
 public:
  struct Tuning {
    double budgetMs = 1000.0 / 60.0;  // one frame at the target rate
    double downWindowSeconds = 1.0;   // the median over this long, over budget: one step down
    int minFramesToJudge = 4;         // a window with fewer frames says nothing yet
    double upWindowSeconds = 4.0;     // the median over this long ...
    double upFraction = 0.6;          // ... under this share of the budget: one step up
    double fitFraction = 0.95;        // a step whose whole last stay had its median under this share fitted
    double stayWindowSeconds = 30.0;  // a stay is judged by its last this long
    double holdSeconds = 8.0;         // a step left is not tried again for this long (doubled each time)
    double maxHoldSeconds = 120.0;
    int steps = 6;  // steps 0 (full) .. steps - 1
  };

  struct Change {
    int step;
    std::string reason;
  };

  AdaptiveQuality();
  explicit AdaptiveQuality(Tuning t, int startStep = 0);

  // One frame that took `frameMs` of work, ending at `nowSeconds` (a steady clock). A change of step, with its
  // reason, when this frame decides one.
  std::optional<Change> Observe(double frameMs, double nowSeconds);

  int step() const { return step_; }

 private:
  struct Sample {
    double at, ms;      // when the frame ended, and its work
    double length = 0;  // how long it lasted (its work and any wait after it)
  };
  double MedianSince(double since, int& count) const;

  Tuning t_;
  int step_ = 0;
  std::deque<Sample> samples_;  // the frames since the last change, as far back as the stay's window
  double changedAt_ = 0;        // when the step last changed (the windows start afresh there)
  double lastAt_ = 0;           // when the last frame ended
  bool started_ = false;
  struct Left {
    double at = -1e300;  // when the step was last left downwards
    double hold = 0;     // how long it is not tried again after that
    bool fitted = false;  // its median over its last stay long enough to say was under the budget
  };
  Left left_[16];
};

}  // namespace sb
