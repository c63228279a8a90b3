// The adaptive quality controller fed made-up frame times: when it steps, that it never flickers between two
// steps, and that a lone slow frame changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/AdaptiveQuality.hpp"
#include "platform/World.hpp"

using namespace sb;

namespace {

struct Seen {
  double at;
  int step;
};

// Plays `seconds` of frames whose work time is `ms(frame index, time)`; a frame lasts its work time or the
// budget, whichever is longer (the game waits out the rest of a fast frame).
std::vector<Seen> Play(AdaptiveQuality& q, double seconds, const std::function<double(int, double)>& ms,
                       double start = 0) {
  std::vector<Seen> changes;
  double now = start;
  for (int i = 0; now < start + seconds; ++i) {
    double work = ms(i, now);
    now += std::max(work, 1000.0 / 60.0) / 1000.0;
    if (auto c = q.Observe(work, now)) {
      EXPECT_FALSE(c->reason.empty());
      changes.push_back({now, c->step});
    }
  }
  return changes;
}

// It never goes back up to a step it left within `seconds` (going back down after a failed try is allowed: that
// is how it finds out).
void ExpectNoFlicker(const std::vector<Seen>& changes, double seconds, int startStep = 0) {
  std::map<int, double> leftAt;
  int step = startStep;
  for (const Seen& c : changes) {
    if (c.step > step) leftAt[step] = c.at;
    if (c.step < step && leftAt.count(c.step)) {
      EXPECT_GE(c.at - leftAt[c.step], seconds) << "back up to step " << c.step << " at " << c.at << " s";
    }
    step = c.step;
  }
}

}  // namespace

TEST(AdaptiveQuality, SteadyFramesSettleWhereTheyFit) {
  struct Case {
    const char* name;
    double ms;    // every frame's work
    int start;    // the step it starts at
    int settles;  // the step it ends at
    int changes;  // how many changes on the way
  } cases[] = {
      {"fast at full quality stays", 8, 0, 0, 0},
      {"just under the budget stays", 16, 0, 0, 0},
      {"slow goes all the way down, one step a second", 40, 0, 5, 5},
      {"fast comes all the way back up", 5, 5, 0, 5},
      {"between the two bars nothing moves", 13, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveQuality q(AdaptiveQuality::Tuning{}, c.start);
    auto changes = Play(q, 60, [&](int, double) { return c.ms; });
    EXPECT_EQ(q.step(), c.settles);
    EXPECT_EQ(static_cast<int>(changes.size()), c.changes);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_GE(changes[i].at - changes[i - 1].at, 1.0);
  }
}

TEST(AdaptiveQuality, SteppingDownTakesASecondOfSlowFrames) {
  AdaptiveQuality q;
  auto changes = Play(q, 3, [](int, double) { return 25.0; });
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes[0].step, 1);
  EXPECT_GE(changes[0].at, 1.0);
  EXPECT_LT(changes[0].at, 1.2);
}

TEST(AdaptiveQuality, LoneSpikesChangeNothing) {
  struct Case {
    const char* name;
    std::function<double(int, double)> ms;
  } cases[] = {
      {"one long frame", [](int i, double) { return i == 100 ? 900.0 : 9.0; }},
      {"a short burst of slow frames", [](int i, double) { return i >= 100 && i < 110 ? 60.0 : 9.0; }},
      {"a slow frame every five", [](int i, double) { return i % 5 == 0 ? 50.0 : 9.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveQuality q;
    EXPECT_TRUE(Play(q, 30, c.ms).empty());
    EXPECT_EQ(q.step(), 0);
  }
}

TEST(AdaptiveQuality, MixedFramesNeverFlicker) {
  constexpr int kLowest = QualitySettings::kQualitySteps - 1;
  struct Case {
    const char* name;
    std::function<double(int, double)> ms;
    int maxChanges;  // over two minutes
  } cases[] = {
      // Every other frame slow: half the frames miss the rate, so it steps all the way down, and stays down.
      {"alternating fast and slow frames", [](int i, double) { return i % 2 ? 30.0 : 8.0; }, kLowest},
      // Slow and fast seconds by turns: down it goes; a window that happens to catch more fast time may try a
      // step up once in a while, never within the hold.
      {"alternating slow and fast seconds", [](int, double t) { return static_cast<int>(t) % 2 ? 30.0 : 8.0; },
       kLowest + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveQuality q;
    auto changes = Play(q, 120, c.ms);
    EXPECT_LE(static_cast<int>(changes.size()), c.maxChanges);
    ExpectNoFlicker(changes, 8.0);
  }
}

// A machine where full quality fits but for a slow spell now and then (a level coming in), and the lower
// steps are hardly cheaper: it goes back to full quality after each spell instead of staying down.
TEST(AdaptiveQuality, ComesBackToAStepThatFittedBeforeASlowSpell) {
  AdaptiveQuality q;
  auto ms = [&q](int, double t) {
    const double inCycle = std::fmod(t, 25.0);
    return inCycle >= 10 && inCycle < 11.5 ? 24.0 : 15.0 - q.step();
  };
  auto changes = Play(q, 200, ms);
  // Eight spells, at 10 s, 35 s, ... 185 s: after each, back to full quality within 15 s.
  for (double spell = 10; spell < 200; spell += 25) {
    bool back = false;
    for (const Seen& s : changes) back = back || (s.step == 0 && s.at > spell && s.at < spell + 15);
    EXPECT_TRUE(back) << "after the spell at " << spell << " s";
  }
  EXPECT_EQ(q.step(), 0);
  ExpectNoFlicker(changes, 8.0);
  // A step that did not fit its budget is not come back to for that alone.
  AdaptiveQuality slow;
  Play(slow, 60, [&slow](int, double) { return slow.step() == 0 ? 18.0 : 14.0; });
  EXPECT_EQ(slow.step(), 1);
}

// A machine where step 1 just fits and step 0 does not: it tries step 0 again less and less often.
TEST(AdaptiveQuality, TriesALeftStepLessOftenEachTime) {
  AdaptiveQuality q;
  auto changes = Play(q, 200, [&q](int, double) { return q.step() == 0 ? 20.0 : 9.0; });
  std::vector<double> upAt;
  for (const Seen& s : changes)
    if (s.step == 0) upAt.push_back(s.at);
  ASSERT_GE(upAt.size(), 3u);
  for (size_t i = 2; i < upAt.size(); ++i) EXPECT_GT(upAt[i] - upAt[i - 1], upAt[i - 1] - upAt[i - 2]);
  for (const Seen& s : changes) EXPECT_LE(s.step, 1);
  ExpectNoFlicker(changes, 8.0);
}

TEST(QualitySteps, EachStepGivesUpOneMoreThingInOrder) {
  struct Case {
    int step;
    bool shafts, soft;
    float scale;
    bool smooth;
  } cases[] = {{0, true, true, 1, true},       {1, false, true, 1, true},          {2, false, false, 1, true},
               {3, false, false, 0.75f, true}, {4, false, false, 0.5f, false},     {5, false, false, 1 / 3.0f, false},
               {-3, true, true, 1, true},      {99, false, false, 1 / 3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    QualitySettings::QualityStepLook look = QualitySettings::LookOfStep(c.step);
    EXPECT_EQ(look.lightShafts, c.shafts);
    EXPECT_EQ(look.softShadows, c.soft);
    EXPECT_FLOAT_EQ(look.sceneScale, c.scale);
    EXPECT_EQ(look.smoothScaleUp, c.smooth);
  }
}
