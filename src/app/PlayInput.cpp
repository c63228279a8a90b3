/*
 * Lets a program play the game through its input and see how the levels end. The free functions
 * translate between objects or interface elements and screen points, and tell whether a tap there
 * would reach them. Fingers queues gestures as lists of events, one list per frame, which Deliver
 * hands over one at a time. LevelWatch is polled through Observe and counts levels started, won
 * and failed.
 */
#include "app/PlayInput.hpp"

#include "core/Data.hpp"
#include "scoring/VictoryCheck.hpp"

namespace app {

namespace {

constexpr int kBuildScene = 1;

// The object itself counts as under the ancestor. A null object gives false.
bool IsUnder(const sb::GameObject* obj, const sb::GameObject* ancestor) {
  for (const sb::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace

// The far edges are outside: at width 1280, x = 1279.5 is on the screen and 1280 is not.
bool OnScreen(sb::Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(sb::Screen::width()) &&
         p.y < static_cast<float>(sb::Screen::height());
}

// Says where the point is drawn, not whether something hides it; TapTargetAt tells what a tap
// there would hit.
std::optional<sb::Vector2> ScreenPointOf(sb::GameObject* obj, sb::Vector3 localPoint) {
  sb::Camera* cam = sb::Camera::main();
  if (!obj || !cam) return std::nullopt;
  const sb::Vector3 s = cam->WorldToScreenPoint(obj->transform().TransformPoint(localPoint));
  // A point behind the camera can still get x and y values that look valid, so depth is tested
  // first.
  if (s.z <= 0) return std::nullopt;
  const sb::Vector2 p{s.x, s.y};
  if (!OnScreen(p)) return std::nullopt;
  return p;
}

// Aims at the centre of the box collider, which need not be at the object's origin; without a box
// the origin is used.
std::optional<sb::Vector2> ScreenPointOf(sb::GameObject* obj) {
  if (!obj) return std::nullopt;
  const auto* box = obj->GetComponent<sb::BoxCollider>();
  return ScreenPointOf(obj, box ? box->center : sb::Vector3{0, 0, 0});
}

// The interface lies in front of the scene, so a point over it gives null even with a block behind
// it.
sb::GameObject* TapTargetAt(sb::Vector2 p) {
  sb::Camera* cam = sb::Camera::main();
  if (!cam || !OnScreen(p) || sb::Ui::IsPointerOverInterface(p)) return nullptr;
  sb::RaycastHit hit;
  if (!sb::Physics::Raycast(cam->ScreenPointToRay(p), hit)) return nullptr;
  return hit.gameObject;
}

// Several elements may share a name: the first active one wins, and the first inactive one is
// returned only when none is active. A result can therefore be inactive, which PressPointOf
// refuses.
sb::GameObject* FindElement(std::string_view name) {
  sb::World* w = sb::World::current();
  if (!w) return nullptr;
  sb::GameObject* inactive = nullptr;
  for (const auto& sp : w->objects()) {
    sb::GameObject* o = sp.get();
    if (!o || o->IsDestroyed() || o->name != name || !o->GetComponent<sb::RectTransform>()) continue;
    if (o->activeInHierarchy()) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

// The press point is the centre: a rectangle at (100, 50) sized 200 by 40 gives (200, 70).
std::optional<sb::Vector2> PressPointOf(sb::GameObject* element) {
  if (!element || element->IsDestroyed() || !element->activeInHierarchy()) return std::nullopt;
  auto* rt = element->GetComponent<sb::RectTransform>();
  if (!rt) return std::nullopt;
  const sb::Rect r = rt->GetScreenRect();
  const sb::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  if (!OnScreen(c) || r.width <= 0 || r.height <= 0) return std::nullopt;
  // The front element may be a child, such as a label on a button. Anything else in front means
  // the press would land elsewhere.
  sb::GameObject* front = sb::Ui::Raycast(c);
  if (!front || !IsUnder(front, element)) return std::nullopt;
  return c;
}

// An element without a Button counts as pressable once its centre can be reached.
bool CanPress(sb::GameObject* element) {
  if (!PressPointOf(element)) return false;
  if (auto* b = element->GetComponent<sb::Button>()) return b->IsInteractable();
  return true;
}

// ---- Fingers ----

bool Fingers::PlatformUsesTouch() { return sb::Application::isMobilePlatform() && !sb::Input::mouseActsAsTouch(); }

// Only button 0 can become a finger; other buttons stay mouse events. The mouse is moved first so
// that the press happens at `p`.
void Fingers::Down(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button) {
  if (touch_ && button == 0) {
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::TouchDown, p, 0));
  } else {
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::MouseMove, p));
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::MouseDown, p, button));
  }
}

void Fingers::Move(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button) {
  if (touch_ && button == 0)
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::TouchMove, p, 0));
  else
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::MouseMove, p));
}

// Needs the same button as the matching Down, since the button decides between touch and mouse
// events.
void Fingers::Up(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button) {
  if (touch_ && button == 0) {
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::TouchUp, p, 0));
  } else {
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::MouseMove, p));
    f.push_back(sb::InputFrame::Make(sb::InputEvent::Kind::MouseUp, p, button));
  }
}

void Fingers::Tap(sb::Vector2 p) {
  Down(NewFrame(), p, 0);
  Up(NewFrame(), p, 0);
}

// With 4 frames from x = 0 to 100 the moves land on 25, 50, 75 and 100, between one frame for the
// press and one for the release. At least one move is made, so the pointer reaches `to` before it
// is let go.
void Fingers::Drag(sb::Vector2 from, sb::Vector2 to, int frames, int button) {
  if (frames < 1) frames = 1;
  Down(NewFrame(), from, button);
  for (int i = 1; i <= frames; ++i)
    Move(NewFrame(), from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), button);
  Up(NewFrame(), to, button);
}

void Fingers::Key(sb::KeyCode key) {
  NewFrame().push_back([key] {
    sb::InputEvent e = sb::InputFrame::Make(sb::InputEvent::Kind::KeyDown);
    e.key = key;
    return e;
  }());
  NewFrame().push_back([key] {
    sb::InputEvent e = sb::InputFrame::Make(sb::InputEvent::Kind::KeyUp);
    e.key = key;
    return e;
  }());
}

// Empty frames hold back whatever is queued after them; zero or less adds none.
void Fingers::Wait(int frames) {
  for (int i = 0; i < frames; ++i) NewFrame();
}

// Call once per frame: each call uses up one queued frame, empty ones included, and adds to the
// events already pending.
void Fingers::Deliver(sb::InputFrame& pending) {
  if (frames_.empty()) return;
  for (auto& e : frames_.front()) pending.events.push_back(std::move(e));
  frames_.pop_front();
}

// ---- LevelWatch ----

bool LevelWatch::playing() const {
  // Turns false as soon as the result is counted, even while the building scene is still open.
  return controller_ && !counted_ && sb::SceneManager::activeSceneIndex() == kBuildScene;
}

void LevelWatch::Observe() {
  if (sb::SceneManager::activeSceneIndex() != kBuildScene) return;
  sb::GameObject* so = Data::scriptObject.get();
  if (!so) return;
  if (so != controller_.get()) {
    // A new start of the building scene: a new level (the editor has no player and plays no level).
    controller_ = so;
    counted_ = false;
    ++levels_;
  }
  // Each level gives at most one result, however often this is polled.
  if (counted_ || Data::editorMode) return;
  auto* check = so->GetComponent<VictoryCheck>();
  // A win counts only while jumpCheck is off, and a failure only when the mistakes equal the
  // maximum exactly.
  if (check && check->won && !check->jumpCheck) {
    ++won_;
    counted_ = true;
  } else if (VictoryCheck::LevelFailed() && Data::Mistakes == Data::maxMistakes) {
    ++failed_;
    counted_ = true;
  }
}

}  // namespace app
