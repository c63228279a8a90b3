// The routine scheduler: starts routines, parks them on what they wait for, resumes them at their point of
// the frame, and ends them with their component.
#include "platform/Log.hpp"
#include "platform/WorldImpl.hpp"

#include <algorithm>

namespace sb {

namespace {
// Clocks are sums of frame steps; a wait due "now" must not slip a frame on a rounding error.
constexpr double kClockSlack = 1e-6;

// The routine being resumed right now (everything runs on the main thread).
RoutineState* g_running = nullptr;

void DestroyFrame(RoutineState* s) {
  if (!s->root) return;
  auto root = s->root;
  s->root = {};
  root.destroy();  // also destroys any nested routine it was awaiting
}

void Finish(RoutineState* s) {
  if (s->finished && !s->root) return;
  s->finished = true;
  s->condition = nullptr;
  if (!s->running) DestroyFrame(s);
}

void Resume(RoutineState* s) {
  RoutineState* prev = g_running;
  g_running = s;
  s->running = true;
  s->wait = RoutineState::Wait::None;
  auto h = s->resumePoint;
  s->resumePoint = {};
  h.resume();
  s->running = false;
  g_running = prev;
  if (s->root && s->root.done()) {
    if (auto err = s->root.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Debug::LogError(std::string(s->owner->TypeName()) + ": " + e.what());
      } catch (...) {
        Debug::LogError(std::string(s->owner->TypeName()) + ": unknown error");
      }
    }
    Finish(s);
  } else if (s->finished) {
    DestroyFrame(s);  // stopped while it ran
  } else if (s->wait == RoutineState::Wait::None) {
    Debug::LogError(std::string(s->owner->TypeName()) + ": a routine waited for something that is not a routine wait");
    Finish(s);
  }
}

void Park(std::coroutine_handle<> h, RoutineState::Wait wait) {
  RoutineState* s = g_running;
  if (!s) {
    Debug::LogError("A routine waited without having been started with StartRoutine");
    return;
  }
  s->resumePoint = h;
  s->wait = wait;
  s->registeredFrame = s->world->frame;
  s->registeredTick = s->world->tick;
}
}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(handle_type h) noexcept {
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  h_.promise().continuation = awaiting;
  h_.promise().state = g_running;
  return h_;  // run the inner routine now; it resumes `awaiting` when it ends
}

void Routine::await_resume() {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) { Park(h, RoutineState::Wait::NextFrame); }
void EndOfFrameAwaiter::await_suspend(std::coroutine_handle<> h) { Park(h, RoutineState::Wait::EndOfFrame); }

void SecondsAwaiter::await_suspend(std::coroutine_handle<> h) {
  Park(h, realtime ? RoutineState::Wait::Realtime : RoutineState::Wait::Seconds);
  if (RoutineState* st = g_running) st->wakeAt = (realtime ? st->world->realtime : st->world->time) + s;
}

void ConditionAwaiter::await_suspend(std::coroutine_handle<> h) {
  Park(h, RoutineState::Wait::Condition);
  if (RoutineState* st = g_running) {
    st->condition = std::move(cond);
    st->invert = invert;
  }
}

bool RoutineHandle::running() const {
  // A destroyed owner ends its routines at once, even before the scheduler has dropped them.
  return state_ && !state_->finished && !state_->ownerAlive.expired() && !state_->owner->IsDestroyed();
}

// ---- starting and stopping, from a component ----

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  World::Impl* w = World::Impl::Of(owner_);
  if (!w || IsDestroyed() || !owner_->activeInHierarchy()) {
    Debug::LogWarning(std::string(TypeName()) + ": a routine cannot start on the inactive or destroyed object \"" +
                      name() + "\"");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->world = w;
  s->owner = this;
  s->ownerAlive = weak_from_this();
  s->root = routine.release();
  s->root.promise().state = s.get();
  s->resumePoint = s->root;
  s->registeredFrame = w->frame;
  w->routines.push_back(s);
  Resume(s.get());  // runs now, up to its first wait
  return RoutineHandle(std::move(s));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  auto& s = routine.state();
  if (s && s->owner == this) Finish(s.get());
}

void Component::StopAllRoutines() {
  World::Impl* w = World::Impl::Of(owner_);
  if (!w) return;
  for (size_t i = 0; i < w->routines.size(); ++i)
    if (w->routines[i]->owner == this) Finish(w->routines[i].get());
}

// ---- the scheduler's phases ----

void World::Impl::StopOrphanedRoutines() {
  for (size_t i = 0; i < routines.size(); ++i) {
    RoutineState* s = routines[i].get();
    if (s->finished) continue;
    if (s->ownerAlive.expired() || s->owner->IsDestroyed() || !s->owner->gameObject() ||
        !s->owner->gameObject()->activeInHierarchy())
      Finish(s);
  }
}

void World::Impl::RunRoutines(bool endOfFrame) {
  const uint64_t phase = ++tick;
  if (routines.empty()) return;
  const size_t n = routines.size();  // routines started during this phase wait for their own frame
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines[i].get();
    if (s->finished || s->running) continue;
    if (s->ownerAlive.expired() || s->owner->IsDestroyed() || !s->owner->gameObject()->activeInHierarchy()) {
      Finish(s);
      continue;
    }
    bool ready = false;
    using W = RoutineState::Wait;
    if (endOfFrame) {
      ready = s->wait == W::EndOfFrame && s->registeredTick < phase;
    } else if (s->registeredFrame < frame) {
      switch (s->wait) {
        case W::NextFrame: ready = true; break;
        case W::Seconds: ready = time + kClockSlack >= s->wakeAt; break;
        case W::Realtime: ready = realtime + kClockSlack >= s->wakeAt; break;
        case W::Condition:
          try {
            ready = s->condition() != s->invert;
          } catch (const std::exception& e) {
            Debug::LogError(std::string(s->owner->TypeName()) + ": " + e.what());
            Finish(s);
          } catch (...) {
            Debug::LogError(std::string(s->owner->TypeName()) + ": unknown error");
            Finish(s);
          }
          break;
        default: break;
      }
    }
    if (ready && !s->finished) {
      s->condition = nullptr;
      Resume(s);
    }
  }
  std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

void World::Impl::DestroyAllRoutines() {
  for (auto& s : routines) {
    s->finished = true;
    s->running = false;
    DestroyFrame(s.get());
  }
  routines.clear();
}

}  // namespace sb
