// Timed routines: where in the frame each wait resumes, nesting, several at once, and ending with their owner.
#include "Probe.hpp"
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;
using sbtest::Journal;

namespace {

// Notes the frame and the phase ("update" or "render") around its steps.
struct Stepper : Behaviour<Stepper> {
  // One ordered log for Updates and routine steps, each entry ending in its frame number, so that
  // a test can compare the order within a frame as well as the frame itself.
  std::vector<std::string> seen;
  bool flag = false;
  void Update() override { seen.push_back("U" + std::to_string(Time::frameCount())); }
  void Mark(const std::string& what) { seen.push_back(what + std::to_string(Time::frameCount())); }

  Routine NextFrames() {
    Mark("a");
    co_await WaitForNextFrame{};
    Mark("b");
    co_await WaitForNextFrame{};
    Mark("c");
  }
  Routine EndOfFrames() {
    Mark("a");
    co_await WaitForEndOfFrame{};
    Mark("e");
    // A wait that begins at the end of a frame lasts until the end of the next one, so the marks
    // are e2 and e3 and not e2 twice.
    co_await WaitForEndOfFrame{};
    Mark("e");
  }
  Routine Seconds(float s) {
    co_await WaitForSeconds{s};
    Mark("s");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    Mark("r");
  }
  Routine Until() {
    // The condition is asked again each frame and reads the member through this, so a change made
    // by another component is seen.
    co_await WaitUntil{[this] { return flag; }};
    Mark("until");
    co_await WaitWhile{[this] { return flag; }};
    Mark("while");
  }
  Routine Inner(int n) {
    // The underscore keeps the routine's number apart from the frame number that Mark appends:
    // in1_2 is routine 1 in frame 2.
    Mark("in" + std::to_string(n) + "_");
    co_await WaitForNextFrame{};
    Mark("in" + std::to_string(n) + "_");
  }
  Routine Outer() {
    Mark("out");
    // Awaiting a routine runs it at once up to its first wait, and the outer one goes on in the
    // same frame in which it ends.
    co_await Inner(1);
    co_await Inner(2);
    Mark("out");
  }
  // Never ends by itself, which suits the tests that stop a routine from outside.
  Routine Forever() {
    for (;;) {
      Mark("f");
      co_await WaitForNextFrame{};
    }
  }
  Routine Throws() {
    // The wait comes first so that the exception is thrown while a frame is resuming routines and
    // not inside StartRoutine.
    co_await WaitForNextFrame{};
    throw std::runtime_error("the fade lost its picture");
  }
  Routine ThrowsInside() {
    // The inner exception comes out of this co_await and ends the outer routine as well, so the
    // mark below is not reached.
    co_await Throws();
    Mark("never");
  }
  Routine DestroysItself() {
    Destroy(gameObject());
    Mark("after destroy");  // still runs to the next wait
    co_await WaitForNextFrame{};
    Mark("never");
  }
};

struct RoutineTest : ::testing::Test {
  Harness h;
  Stepper* s = nullptr;
  void SetUp() override {
    s = GameObject::Create("stepper")->AddComponent<Stepper>();
    h.Step();  // frame 1: Start
    s->seen.clear();
  }
};

TEST_F(RoutineTest, NextFrameResumesAfterTheNextFramesUpdates) {
  RoutineHandle r = s->StartRoutine(s->NextFrames());
  EXPECT_TRUE(r.running());
  EXPECT_EQ(s->seen, (std::vector<std::string>{"a1"})) << "runs now, up to its first wait";
  h.Step(3);
  // SetUp ended on frame 1, so the first part marks a1. In frames 2 and 3 the Update entry comes
  // before the routine's, and frame 4 has only its Update because the routine is over.
  EXPECT_EQ(s->seen, (std::vector<std::string>{"a1", "U2", "b2", "U3", "c3", "U4"}));
  EXPECT_FALSE(r.running());
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
  // The render hook writes into the same log, which places drawing between the Update and the
  // end-of-frame mark.
  h.world().render = [this] { s->Mark("render"); };
  s->StartRoutine(s->EndOfFrames());
  h.Step(2);
  EXPECT_EQ(s->seen, (std::vector<std::string>{"a1", "U2", "render2", "e2", "U3", "render3", "e3"}));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
  s->StartRoutine(s->Seconds(0.5f));
  s->StartRoutine(s->Realtime(0.5f));
  // Set after both waits have begun but before any frame passes. At 60 frames a second, half a
  // real second is 30 frames, from frame 1 to 31. The scaled wait gains only half as much per
  // frame and needs 60, which ends on frame 61.
  Time::SetTimeScale(0.5f);
  h.Step(29);
  EXPECT_EQ(s->seen.size(), 29u) << "only Updates so far";
  // The routine resumes after the frame's Update, so its mark is the last entry just when it
  // fires. The second argument limits how many frames are tried.
  h.StepUntil([&] { return s->seen.back()[0] == 'r'; }, 5);
  EXPECT_EQ(s->seen.back(), "r31");
  EXPECT_TRUE(h.StepUntil([&] { return s->seen.back()[0] == 's'; }, 40));
  EXPECT_EQ(s->seen.back(), "s61") << "half speed: 0.5 scaled seconds take a real second";
  // With a scale of 0 scaled time stands still, so even 0.01 seconds do not pass in the 30 frames
  // from 61 to 91.
  Time::SetTimeScale(0);
  s->StartRoutine(s->Seconds(0.01f));
  h.Step(30);
  EXPECT_EQ(s->seen.back(), "U91") << "stopped time never arrives";
}

TEST_F(RoutineTest, ConditionsAreCheckedAfterTheUpdatesEachFrame) {
  struct Setter : Behaviour<Setter> {
    Stepper* target = nullptr;
    int onFrame = 0;
    bool value = true;
    void Update() override {
      if (Time::frameCount() == onFrame) target->flag = value;
    }
  };
  auto* setter = GameObject::Create("setter")->AddComponent<Setter>();
  setter->target = s;
  // Three steps from frame 1 end on frame 4, so the flag turns true in the last of them and the
  // mark must still appear there.
  setter->onFrame = 4;
  s->StartRoutine(s->Until());
  h.Step(3);
  EXPECT_EQ(s->seen.back(), "until4") << "seen in the same frame the Update set it";
  setter->onFrame = 6;
  // The routine is now in its WaitWhile, which ends when the flag turns false in frame 6; frame 7
  // then adds only its Update.
  setter->value = false;
  h.Step(3);
  EXPECT_EQ(s->seen.back(), "U7");
  EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "while6"), 1);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheOuterGoesOn) {
  RoutineHandle r = s->StartRoutine(s->Outer());
  h.Step(3);
  // In frame 2 the first inner routine ends and the second starts without a frame lost between
  // them; frame 3 ends the second and the outer together.
  EXPECT_EQ(s->seen, (std::vector<std::string>{"out1", "in1_1", "U2", "in1_2", "in2_2", "U3", "in2_3", "out3",
                                               "U4"}));
  EXPECT_FALSE(r.running());
}

TEST_F(RoutineTest, SeveralRunAtOnceAndStopOneOrAll) {
  RoutineHandle a = s->StartRoutine(s->Forever());
  RoutineHandle b = s->StartRoutine(s->Forever());
  h.Step();
  EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "f2"), 2);
  // Stopping takes effect at once, before any further frame. Only the routine named by the handle
  // ends, so frame 3 has one mark where frame 2 had two.
  s->StopRoutine(a);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  h.Step();
  EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "f3"), 1);
  s->StopAllRoutines();
  EXPECT_FALSE(b.running());
  h.Step();
  EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "f4"), 0);
}

TEST_F(RoutineTest, RoutinesEndForGoodWithTheirObject) {
  struct Case {
    const char* what;
    std::function<void(Stepper*)> end;
  };
  const Case cases[] = {
      {"object destroyed", [](Stepper* st) { Destroy(st->gameObject()); }},
      {"component destroyed", [](Stepper* st) { Destroy(st); }},
      {"object hidden", [](Stepper* st) { st->gameObject()->SetActive(false); }},
      {"parent hidden", [](Stepper* st) { st->transform().parent()->gameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object gets a parent of its own so that the last case can hide it from above.
    auto* parent = GameObject::Create("parent");
    auto* st = GameObject::Create("st", &parent->transform())->AddComponent<Stepper>();
    RoutineHandle r = st->StartRoutine(st->Forever());
    h.Step();
    c.end(st);
    EXPECT_FALSE(r.running());
    // The current frame must hold exactly the one mark from its normal step: ending a routine does
    // not run it once more.
    size_t before = std::count(st->seen.begin(), st->seen.end(), std::string("f") + std::to_string(Time::frameCount()));
    EXPECT_EQ(before, 1u);
    if (!st->IsDestroyed()) {
      // Either the parent or the object itself may have been hidden, so both are shown again.
      parent->SetActive(true);
      st->gameObject()->SetActive(true);
      // Only entries after this position are counted, since the earlier part of the log has marks
      // from when the routine was alive.
      size_t marks = st->seen.size();
      h.Step(2);
      EXPECT_EQ(std::count_if(st->seen.begin() + static_cast<long>(marks), st->seen.end(),
                              [](auto& m) { return m[0] == 'f'; }),
                0)
          << "showing the object again does not bring the routine back";
    }
    h.Step();
    // Clears this case's objects, the child along with its parent, before the next case builds its
    // own.
    Destroy(parent);
    h.Step();
  }
}

TEST_F(RoutineTest, ARoutineDestroyingItsOwnObjectFinishesItsStepSafely) {
  s->StartRoutine(s->DestroysItself());
  EXPECT_EQ(s->seen.back(), "after destroy1");
  h.Step(2);
  // The stepper was the only object, so the world is empty once its destruction has been carried
  // out.
  EXPECT_TRUE(h.world().objects().empty());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLineAndTheFrameGoesOn) {
  RoutineHandle a = s->StartRoutine(s->Throws());
  RoutineHandle b = s->StartRoutine(s->ThrowsInside());
  RoutineHandle c = s->StartRoutine(s->Forever());
  h.Step(2);
  EXPECT_FALSE(a.running());
  EXPECT_FALSE(b.running());
  EXPECT_TRUE(c.running());
  // One line for the routine that threw and one for the routine that awaited a throwing one. Both
  // carry the name of the owning component.
  EXPECT_EQ(LogRing::Count("Stepper: the fade lost its picture"), 2);
  EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "never2"), 0);
  // The third routine was started after the two that fail in frame 2, and it still resumes in that
  // frame and the next.
  EXPECT_EQ(s->seen.back(), "f3");
}

TEST_F(RoutineTest, ARoutineCannotStartOnAHiddenObject) {
  s->gameObject()->SetActive(false);
  RoutineHandle r = s->StartRoutine(s->Forever());
  EXPECT_FALSE(r.running());
  // Not even the part before the first wait runs, unlike a start on an active object, which would
  // have marked at once.
  EXPECT_TRUE(s->seen.empty());
  EXPECT_TRUE(LogRing::ContainsSubstring("cannot start"));
}

TEST_F(RoutineTest, ASceneLoadEndsTheRoutinesOfTheOldScene) {
  SceneManager::Register(0, "Empty", [] {});
  RoutineHandle r = s->StartRoutine(s->Forever());
  h.LoadScene(0);
  EXPECT_FALSE(r.running());
  // A routine that had outlived its owner would be resumed in these frames, after the stepper is
  // gone.
  h.Step(2);
}

}  // namespace
