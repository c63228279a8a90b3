// The input snapshot of a frame, and taps on objects with colliders.
#include "platform/Log.hpp"
#include "platform/WorldImpl.hpp"

#include <algorithm>
#include <cctype>

namespace sb {

namespace {
// Null when no world is current; the Input functions then answer with neutral values instead of
// failing.
World::Impl* Cur() { return World::current() ? &World::current()->impl() : nullptr; }

size_t K(KeyCode k) { return static_cast<size_t>(k); }

// The result points into the vector, so it must not be kept across a push_back or an erase.
Touch* FindTouch(std::vector<Touch>& touches, int id) {
  for (auto& t : touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
}  // namespace

namespace {
struct KeyNameEntry {
  std::string_view name;
  KeyCode key;
};

// Each key's own name, then the other names it answers to.
const std::vector<KeyNameEntry>& KeyTable() {
  static const std::vector<KeyNameEntry> table = [] {
    std::vector<KeyNameEntry> t = {
        {"escape", KeyCode::Escape},   {"return", KeyCode::Return},   {"backspace", KeyCode::Backspace},
        {"space", KeyCode::Space},     {"tab", KeyCode::Tab},         {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},  {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}};
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // Relies on A to Z being consecutive in KeyCode: i = 2 pairs "c" with A + 2, which is C. The
    // digits and the F keys below depend on their order in the same way.
    for (int i = 0; i < 26; ++i) t.push_back({kLetters[i], static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i)});
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i)
      t.push_back({kDigits[i], static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i)});
    static const char* const kF[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    for (int i = 0; i < 12; ++i) t.push_back({kF[i], static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i)});
    // The other names must stay at the end. KeyName returns the first match, so Escape gives
    // "escape" and not "esc".
    t.insert(t.end(), {{"home", KeyCode::Home},
                       {"end", KeyCode::End},
                       {"pageup", KeyCode::PageUp},
                       {"pagedown", KeyCode::PageDown},
                       {"insert", KeyCode::Insert},
                       // Other names for the same keys.
                       {"esc", KeyCode::Escape},
                       {"back", KeyCode::Escape},
                       {"enter", KeyCode::Return}});
    return t;
  }();
  return table;
}
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  std::string n(name);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 can be where char is signed.
  for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& e : KeyTable())
    if (n == e.name) return e.key;
  return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
  for (const auto& e : KeyTable())
    if (e.key == key) return e.name;
  return {};
}

// The views point at string literals, so they stay valid for the whole run.
const std::vector<std::string_view>& KeyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& e : KeyTable()) out.push_back(e.name);
    return out;
  }();
  return names;
}

// Builds the frame's snapshot in three steps: clear what lasts one frame, apply the queued events
// in order, then turn the collected pointer presses and releases into taps. Held keys, held
// buttons and the mouse position carry over from the frame before.
void World::Impl::ReadInput() {
  InputSnapshot& in = input;
  in.mouseDown.fill(false);
  in.mouseUp.fill(false);
  in.keyDown.fill(false);
  in.keyUp.fill(false);
  in.scroll = 0;
  in.text.clear();
  // Touches that ended last frame are gone; the rest hold still until an event moves them.
  std::erase_if(in.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : in.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }

  frameEvents.clear();
  // Releases held back last frame come before the new events, so a finger's old touch ends before
  // its next one starts. The swap also empties `carried`, ready for this frame's own late
  // releases.
  frameEvents.swap(in.carried);
  // Events polled along with the request to quit are still applied below.
  if (!backend->PollEvents(pending)) quit = true;
  for (auto& e : pending.events) frameEvents.push_back(std::move(e));
  pending.events.clear();

  pointerEvents.clear();
  // A second press of a finger that is already down counts as a move, so it adds no second touch
  // and no second pointer press.
  auto touchDown = [&](int id, Vector2 p) {
    if (Touch* t = FindTouch(in.touches, id)) {
      t->deltaPosition += p - t->position;
      t->position = p;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return;
    }
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.phase = TouchPhase::Began;
    in.touches.push_back(t);
    pointerEvents.push_back({id, true, p});
  };
  auto touchMove = [&](int id, Vector2 p) {
    Touch* t = FindTouch(in.touches, id);
    // A move for a finger that is not down is ignored.
    if (!t) return;
    // Movement adds up over the frame: from x = 10 to 13 and then 18 gives 3 + 5 = 8.
    t->deltaPosition += p - t->position;
    t->position = p;
    // Began outlasts a move in the same frame, so the start of the touch is still seen.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  };
  auto touchUp = [&](const InputEvent& e, int id, Vector2 p) {
    Touch* t = FindTouch(in.touches, id);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
      // Began and ended in one frame: show Began now and the end next frame, so neither is missed.
      InputEvent later = e;
      // The event may be a MouseUp when the mouse acts as a finger. Carried over as a TouchUp, it
      // ends the touch without setting mouseUp a second time.
      later.kind = InputEvent::Kind::TouchUp;
      later.button = id;
      later.position = p;
      in.carried.push_back(later);
      return;
    }
    // The way to the release point still counts as movement in the touch's last frame.
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
    pointerEvents.push_back({id, false, p});
  };

  for (const InputEvent& e : frameEvents) {
    using Kd = InputEvent::Kind;
    switch (e.kind) {
      case Kd::MouseMove:
        in.mousePosition = e.position;
        // Only a held left button drags the finger; a hovering mouse makes no touch.
        if (in.mouseActsAsTouch && in.mouse[0]) touchMove(0, e.position);
        break;
      case Kd::MouseDown:
        in.mousePosition = e.position;
        // Other button numbers would index outside the three button flags; they only update the
        // mouse position.
        if (e.button >= 0 && e.button < 3) {
          in.mouse[static_cast<size_t>(e.button)] = true;
          in.mouseDown[static_cast<size_t>(e.button)] = true;
        }
        if (e.button == 0) {
          if (in.mouseActsAsTouch)
            touchDown(0, e.position);
          else
            pointerEvents.push_back({-1, true, e.position});
        }
        break;
      case Kd::MouseUp:
        in.mousePosition = e.position;
        if (e.button >= 0 && e.button < 3) {
          in.mouse[static_cast<size_t>(e.button)] = false;
          in.mouseUp[static_cast<size_t>(e.button)] = true;
        }
        if (e.button == 0) {
          if (in.mouseActsAsTouch)
            touchUp(e, 0, e.position);
          else
            pointerEvents.push_back({-1, false, e.position});
        }
        break;
      case Kd::Scroll: in.scroll += e.scroll; break;
      case Kd::TouchDown: touchDown(e.button, e.position); break;
      case Kd::TouchMove: touchMove(e.button, e.position); break;
      case Kd::TouchUp: touchUp(e, e.button, e.position); break;
      case Kd::KeyDown:
        if (e.key != KeyCode::None && e.key != KeyCode::Count) {
          // A repeated KeyDown for a held key does not set keyDown again. A key pressed and
          // released within one frame has both keyDown and keyUp set, while `key` is already
          // false.
          if (!in.key[K(e.key)]) {
            in.keyDown[K(e.key)] = true;
            // F11 toggles full screen wherever the press comes from: the keyboard, a play script or a test.
            if (e.key == KeyCode::F11 && backend) backend->SetFullScreen(!backend->fullScreen());
          }
          in.key[K(e.key)] = true;
        }
        break;
      case Kd::KeyUp:
        if (e.key != KeyCode::None && e.key != KeyCode::Count) {
          if (in.key[K(e.key)]) in.keyUp[K(e.key)] = true;
          in.key[K(e.key)] = false;
        }
        break;
      case Kd::Text: in.text += e.text; break;
    }
  }
  // Runs after the last event, so tap handlers see the finished snapshot of the frame.
  if (!pointerEvents.empty()) ProcessTaps(frameEvents);
}

// Matches each release with the press of the same pointer, kept in `presses` between frames. A
// press sends OnMouseDown to the object it hits; the release sends OnMouseUpAsButton only if it
// hits that same collider, so sliding off an object cancels the tap.
void World::Impl::ProcessTaps(const std::vector<InputEvent>&) {
  auto send = [](GameObject* obj, bool down) {
    // Copy the list: a handler may add or remove components.
    std::vector<std::shared_ptr<Component>> comps = obj->components();
    // The copied shared pointers keep each component alive through the loop, even if a handler
    // destroys it; the check below then skips it.
    for (auto& c : comps) {
      if (c->IsDestroyed() || !c->enableSent_) continue;
      Component* raw = c.get();
      if (down)
        Guarded(raw, [raw] { raw->OnMouseDown(); });
      else
        Guarded(raw, [raw] { raw->OnMouseUpAsButton(); });
    }
  };
  // Null when there is no main camera or the ray hits nothing.
  auto cast = [](Vector2 p) -> BoxCollider* {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(p), hit)) return nullptr;
    return hit.collider;
  };
  for (size_t i = 0; i < pointerEvents.size(); ++i) {
    PointerEvent pe = pointerEvents[i];
    if (pe.down) {
      Press press;
      bool taken = false;
      // The interface is asked before the world. If it throws, the error is logged, `taken` stays
      // false and the press goes on to the objects behind.
      if (self->pointerOverInterface) {
        try {
          taken = self->pointerOverInterface(pe.position);
        } catch (const std::exception& e) {
          Debug::LogError(std::string("Interface: ") + e.what());
        }
      }
      press.taken = taken;
      if (!taken) {
        if (BoxCollider* c = cast(pe.position)) {
          press.collider = c;
          send(c->gameObject(), true);
        }
      }
      // Stored even when taken or when nothing was hit, so the matching release is recognised and
      // dropped. It replaces an earlier press of the same pointer.
      presses[pe.pointer] = press;
    } else {
      auto it = presses.find(pe.pointer);
      if (it == presses.end()) continue;
      Press press = it->second;
      // Removed before any handler runs, so one press can complete at most one tap.
      presses.erase(it);
      if (press.taken || !press.collider) continue;
      BoxCollider* c = cast(pe.position);
      if (c && c == press.collider.get()) send(c->gameObject(), false);
    }
  }
}

namespace Input {

namespace {
const InputSnapshot* Snap() {
  auto* I = Cur();
  return I ? &I->input : nullptr;
}
}  // namespace

int touchCount() { return Snap() ? static_cast<int>(Snap()->touches.size()) : 0; }

// An index out of range gives a default Touch, which reads as finger 0 in phase Began; check
// touchCount first.
Touch GetTouch(int index) {
  auto* s = Snap();
  if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return Touch{};
  return s->touches[static_cast<size_t>(index)];
}

bool touchSupported() { return mouseActsAsTouch() || Application::isMobilePlatform(); }
bool mouseActsAsTouch() { return Snap() && Snap()->mouseActsAsTouch; }
void SetMouseActsAsTouch(bool on) {
  if (auto* I = Cur()) I->input.mouseActsAsTouch = on;
}

bool GetMouseButton(int b) { return Snap() && b >= 0 && b < 3 && Snap()->mouse[static_cast<size_t>(b)]; }
bool GetMouseButtonDown(int b) { return Snap() && b >= 0 && b < 3 && Snap()->mouseDown[static_cast<size_t>(b)]; }
bool GetMouseButtonUp(int b) { return Snap() && b >= 0 && b < 3 && Snap()->mouseUp[static_cast<size_t>(b)]; }
Vector2 mousePosition() { return Snap() ? Snap()->mousePosition : Vector2(0, 0); }

float GetAxisRaw(std::string_view name) {
  auto* I = Cur();
  if (!I) return 0;
  const InputSnapshot& s = I->input;
  // Three wheel steps in a frame give 0.3.
  if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
  // Either key is enough, and both together count once. Opposite directions cancel: W with S held
  // gives 1 - 1 = 0.
  auto held = [&](KeyCode a, KeyCode b) { return s.key[K(a)] || s.key[K(b)]; };
  if (name == "Vertical")
    return (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) - (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
  if (name == "Horizontal")
    return (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
           (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
  // One flag serves all unknown names, so only the first is logged and a query repeated every
  // frame cannot flood the log.
  if (!I->input.warnedAxis) {
    I->input.warnedAxis = true;
    Debug::LogWarning("Input axis \"" + std::string(name) + "\" is not set up");
  }
  return 0;
}

// No smoothing: both functions give the same value.
float GetAxis(std::string_view name) { return GetAxisRaw(name); }

// Count marks the end of the enum and is no key, so it is refused before indexing. None may be
// asked for, but ReadInput never sets it.
bool GetKey(KeyCode k) { return Snap() && k != KeyCode::Count && Snap()->key[K(k)]; }
bool GetKeyDown(KeyCode k) { return Snap() && k != KeyCode::Count && Snap()->keyDown[K(k)]; }
bool GetKeyUp(KeyCode k) { return Snap() && k != KeyCode::Count && Snap()->keyUp[K(k)]; }
std::string inputString() { return Snap() ? Snap()->text : std::string(); }

}  // namespace Input

}  // namespace sb
