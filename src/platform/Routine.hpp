// Timed routines: C++20 coroutines that do a step, wait, and go on over several frames.
//
//   Routine Fade(float seconds) {            // a member of a component
//     for (float t = 0; t <= 1; t += 0.1f) { ...; co_await WaitForEndOfFrame{}; }
//     co_await WaitForSeconds{seconds};
//     co_await WaitUntil{[this] { return done; }};
//     co_await Other();                      // runs another routine to its end first
//   }
//   StartRoutine(Fade(1.0f));                // runs now up to the first wait; the caller never waits
//
// A routine belongs to the component that started it and stops for good when that component or its
// object is destroyed, or the object is deactivated. Captured `this` is therefore safe inside a routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace sb {

class Component;

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  struct promise_type {
    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(handle_type h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    std::exception_ptr error;
    struct RoutineState* state = nullptr;  // scheduler record of the outermost routine
  };

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  handle_type release() { auto h = h_; h_ = {}; return h; }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine from another routine runs it to its end, then resumes the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
  void await_resume();

 private:
  handle_type h_;
};

// What a routine can wait for.
struct WaitForNextFrame {};      // resumes after the next frame's Updates
struct WaitForEndOfFrame {};     // resumes after this frame is rendered
struct WaitForSeconds {          // scaled game time
  float seconds;
};
struct WaitForSecondsRealtime {  // unscaled time
  float seconds;
};
struct WaitUntil {               // checked once per frame, after the Updates
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// Identifies a started routine, for StopRoutine. Reads as finished when it has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<struct RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::shared_ptr<struct RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<struct RoutineState> state_;
};

}  // namespace sb

// The awaitables above are made co_await-able inside Routine bodies by the scheduler (Routine.cpp
// implements await_transform-free awaiters through these operator overloads).
namespace sb {
struct WaitAwaiterBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct NextFrameAwaiter : WaitAwaiterBase { void await_suspend(std::coroutine_handle<> h); };
struct EndOfFrameAwaiter : WaitAwaiterBase { void await_suspend(std::coroutine_handle<> h); };
struct SecondsAwaiter : WaitAwaiterBase { float s; bool realtime; void await_suspend(std::coroutine_handle<> h); };
struct ConditionAwaiter {
  std::function<bool()> cond;
  bool invert;
  bool await_ready() const { return invert ? !cond() : cond(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
inline NextFrameAwaiter operator co_await(WaitForNextFrame) { return {}; }
inline EndOfFrameAwaiter operator co_await(WaitForEndOfFrame) { return {}; }
inline SecondsAwaiter operator co_await(WaitForSeconds w) { SecondsAwaiter a; a.s = w.seconds; a.realtime = false; return a; }
inline SecondsAwaiter operator co_await(WaitForSecondsRealtime w) { SecondsAwaiter a; a.s = w.seconds; a.realtime = true; return a; }
inline ConditionAwaiter operator co_await(WaitUntil w) { return {std::move(w.condition), false}; }
inline ConditionAwaiter operator co_await(WaitWhile w) { return {std::move(w.condition), true}; }
}  // namespace sb
