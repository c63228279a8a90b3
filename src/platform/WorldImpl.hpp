// The inside of a World: the object lists the frame loop walks, the routine scheduler, the input snapshot,
// the clocks and the scene registry. Only the platform's own .cpp files include this.
#pragma once

#include "platform/Backend.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Physics.hpp"
#include "platform/World.hpp"

#include <array>
#include <coroutine>
#include <map>
#include <random>
#include <unordered_map>

namespace sb {

// A started routine: the outermost coroutine, where it waits, and who owns it.
struct RoutineState {
  enum class Wait { None, NextFrame, EndOfFrame, Seconds, Realtime, Condition };
  World::Impl* world = nullptr;
  Component* owner = nullptr;
  std::weak_ptr<const Object> ownerAlive;
  Routine::handle_type root;
  std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
  Wait wait = Wait::None;
  double wakeAt = 0;
  std::function<bool()> condition;
  bool invert = false;
  int registeredFrame = 0;
  uint64_t registeredTick = 0;
  bool finished = false;  // ended, failed or stopped
  bool running = false;
};

// What every component of a frame reads from Input.
struct InputSnapshot {
  std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
  Vector2 mousePosition{0, 0};
  float scroll = 0;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> key{}, keyDown{}, keyUp{};
  std::string text;
  std::vector<Touch> touches;
  std::vector<InputEvent> carried;  // touch ends held back a frame so a touch's Began is always seen
  bool mouseActsAsTouch = false;
  bool warnedAxis = false;
};

struct SceneEntry {
  std::string name;
  SceneManager::Builder build;
};

struct World::Impl {
  World* self = nullptr;
  uint64_t serial = 0;
  WorldConfig config;
  std::unique_ptr<Backend> backend;
  bool quit = false;

  // Objects: owned here in creation order; roots in sibling order; a cached tree order for objects().
  std::vector<std::shared_ptr<GameObject>> all;
  std::vector<GameObject*> roots;
  mutable std::vector<std::shared_ptr<GameObject>> ordered;
  mutable bool orderDirty = true;

  // Components the frame walks; raw pointers stay valid until the end-of-frame sweep frees them.
  std::vector<Component*> updaters;
  std::vector<Component*> pendingStart;
  std::vector<Component*> scratch;  // reused snapshot, so a frame allocates nothing
  std::vector<Component*> startBatch;
  std::vector<Component*> destroyedComponents;  // destroyed on their own, their objects live on
  std::vector<BoxCollider*> colliders;
  std::vector<Camera*> cameras;
  bool sweepNeeded = false;
  struct Delayed {
    std::weak_ptr<Object> target;
    double at;
  };
  std::vector<Delayed> delayed;

  // Awake is held back while a scene is built or a template copied, then run over the new objects.
  int deferDepth = 0;
  size_t deferStart = 0;

  // Routines.
  std::vector<std::shared_ptr<RoutineState>> routines;
  uint64_t tick = 0;  // advances at every phase of the frame

  // Clocks.
  int frame = 0;
  double time = 0, unscaledTime = 0, realtime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;

  std::mt19937 rng;

  InputFrame pending;
  InputSnapshot input;
  struct Press {
    Handle<BoxCollider> collider;
    bool taken = false;  // the interface took it
  };
  std::unordered_map<int, Press> presses;  // by pointer: mouse -1, fingers by id

  std::map<int, SceneEntry> scenes;
  int activeScene = -1;
  std::optional<int> requestedScene;

  ScreenOrientation orientation = ScreenOrientation::AutoRotation;  // follows the screen's shape
  std::optional<Rect> safeArea;  // a device's safe area (notches, round corners); none: the whole screen
  int targetFrameRate = -1;
  int vSyncCount = 1;
  int qualityLevel = 5;
  int qualityStep = 0;  // 0: the full look (see QualitySettings::LookOfStep)
  std::string persistentPath;  // resolved on first use

  // Lifecycle helpers (Object.cpp).
  void Attach(Component* c);
  void AwakeIfReady(Component* c);
  void RefreshEnabled(Component* c);
  void ActiveChanged(GameObject* root);  // the subtree's activeInHierarchy may have changed
  void MarkDestroyed(GameObject* obj);
  void MarkDestroyed(Component* c);
  void Sweep();  // the end-of-frame destroys
  void BeginDefer();
  void EndDefer();
  void RemoveRoot(GameObject* o);
  void DestroyNow(GameObject* obj);
  static Impl* Of(const GameObject* o) { return o && o->world_ ? o->world_->impl_.get() : nullptr; }
  static void NotifyDestroyed(Component* c);
  static void NotifyTree(GameObject* o);
  static void MakePersistent(GameObject* root) { root->persistent_ = true; }

  // Frame phases (World.cpp, Input.cpp, Routine.cpp).
  void ReadInput();
  void ProcessTaps(const std::vector<InputEvent>& events);
  void RunRoutines(bool endOfFrame);
  void StopOrphanedRoutines();  // routines whose component is gone or whose object is inactive
  void DestroyAllRoutines();
  void StartPhase();
  void UpdatePhase();
  void DestroyPhase();
  std::vector<InputEvent> frameEvents;  // reused each frame
  struct PointerEvent {
    int pointer;
    bool down;
    Vector2 position;
  };
  std::vector<PointerEvent> pointerEvents;
  void LoadRequestedScene();
};

// Runs a component's callback; an exception is logged as "<TypeName>: <what>" and the frame goes on.
template <class F>
void Guarded(Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(c->TypeName()) + ": " + e.what());
  } catch (...) {
    Debug::LogError(std::string(c->TypeName()) + ": unknown error");
  }
}

}  // namespace sb
