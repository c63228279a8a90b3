#include "platform/AdaptiveQuality.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace sb {

AdaptiveQuality::AdaptiveQuality() : AdaptiveQuality(Tuning{}) {}

AdaptiveQuality::AdaptiveQuality(Tuning t, int startStep) : t_(t) {
  t_.steps = std::clamp(t_.steps, 1, 16);
  step_ = std::clamp(startStep, 0, t_.steps - 1);
}

// The frame time that half of the window's time was spent in frames at least as slow as: weighted by how long
// each frame lasted, so a run of fast frames does not outvote the slow ones that took as long.
double AdaptiveQuality::MedianSince(double since, int& count) const {
  std::vector<std::pair<double, double>> v;  // (work, length)
  double total = 0;
  for (auto it = samples_.rbegin(); it != samples_.rend() && it->at > since; ++it) {
    v.emplace_back(it->ms, it->length);
    total += it->length;
  }
  count = static_cast<int>(v.size());
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end(), std::greater<>());  // the slowest first
  double seen = 0;
  for (const auto& [ms, length] : v) {
    seen += length;
    if (seen >= total * 0.5) return ms;  // an even split of fast and slow time counts as slow
  }
  return v.back().first;
}

std::optional<AdaptiveQuality::Change> AdaptiveQuality::Observe(double frameMs, double now) {
  if (!started_) {
    started_ = true;
    changedAt_ = now;  // the first judgement waits for a whole window too
    lastAt_ = now - frameMs / 1000.0;
  }
  // A frame counts for as long as it lasted, but a hitch (a level loading, a first draw) for no more than two
  // frames at the target rate: a lone long frame is not a slow machine.
  const double length = std::clamp(now - lastAt_, 1e-6, 2 * t_.budgetMs / 1000.0);
  samples_.push_back({now, frameMs, length});
  lastAt_ = now;
  const double keep = std::max({t_.downWindowSeconds, t_.upWindowSeconds, t_.stayWindowSeconds});
  while (!samples_.empty() && samples_.front().at <= now - keep) samples_.pop_front();

  char why[160];
  // Down: a whole second of this step's frames, and their median over the budget.
  if (step_ + 1 < t_.steps && now - changedAt_ >= t_.downWindowSeconds) {
    int n = 0;
    double median = MedianSince(now - t_.downWindowSeconds, n);
    if (n >= t_.minFramesToJudge && median > t_.budgetMs) {
      Left& l = left_[step_];
      // Leaving a step again soon after coming back to it: wait twice as long before the next try.
      const double base = std::max(l.hold, t_.holdSeconds);
      const bool soonAgain = now - l.at < 2 * base + t_.upWindowSeconds;
      l.hold = soonAgain ? std::min(base * 2, t_.maxHoldSeconds) : t_.holdSeconds;
      l.at = now;
      // A stay too short to say anything (left in the same slow spell that brought it) leaves the verdict.
      if (now - changedAt_ >= t_.upWindowSeconds) {
        int stayed = 0;
        l.fitted = MedianSince(now - t_.stayWindowSeconds, stayed) < t_.budgetMs * t_.fitFraction;
      }
      ++step_;
      changedAt_ = now;
      samples_.clear();
      std::snprintf(why, sizeof why, "median frame %.1f ms over the %.1f ms budget", median, t_.budgetMs);
      return Change{step_, why};
    }
  }
  // Up: several seconds of this step's frames well under the budget (or the step above fitted it through its
  // last stay), and the step above not left lately.
  if (step_ > 0 && now - changedAt_ >= t_.upWindowSeconds) {
    const Left& above = left_[step_ - 1];
    int n = 0;
    double median = MedianSince(now - t_.upWindowSeconds, n);
    // A lower step never costs more than a higher one: any step above that fitted says the next one up fits.
    bool fitted = false;
    for (int s = 0; s < step_; ++s) fitted = fitted || left_[s].fitted;
    const bool room = median < t_.budgetMs * t_.upFraction || fitted;
    if (n >= t_.minFramesToJudge && room && now - above.at >= above.hold) {
      --step_;
      changedAt_ = now;
      samples_.clear();
      if (median < t_.budgetMs * t_.upFraction)
        std::snprintf(why, sizeof why, "median frame %.1f ms, room under the %.1f ms budget", median, t_.budgetMs);
      else
        std::snprintf(why, sizeof why, "median frame %.1f ms; step %d fitted the %.1f ms budget before", median, step_,
                      t_.budgetMs);
      return Change{step_, why};
    }
  }
  return std::nullopt;
}

}  // namespace sb
