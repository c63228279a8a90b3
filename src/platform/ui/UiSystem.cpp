// The toolkit's frame: which element a press lands on, pointer-down / drag / click handling for mouse and
// touches, typing into the focused field, scroll areas gliding, button colours, and painting through Draw2D.
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/UiInternal.hpp"

#if __has_include("platform/render/Renderer.hpp")
#include "platform/render/Renderer.hpp"
#define SB_UI_HAS_RENDERER 1
#endif
#include "platform/render/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace sb {

// ---------------------------------------------------------------- installing on a world

namespace {
struct UiFrameHook {
  std::shared_ptr<UiSystem> sys;
  std::function<void()> previous;
  void operator()() const {
    if (previous) previous();
    sys->Frame();
  }
};
struct UiPointerHook {
  std::shared_ptr<UiSystem> sys;
  std::function<bool(Vector2)> previous;
  bool operator()(Vector2 p) const { return (previous && previous(p)) || sys->PointerOverInterface(p); }
};
}  // namespace

UiSystem* UiSystem::Of(World& w) {
  auto* hook = w.afterUpdates.target<UiFrameHook>();
  return hook ? hook->sys.get() : nullptr;
}

UiSystem* UiSystem::Current() {
  World* w = World::current();
  return w ? Of(*w) : nullptr;
}

void Ui::Install(World& world) {
  if (InstalledOn(world)) return;
  auto sys = std::make_shared<UiSystem>();
  world.afterUpdates = UiFrameHook{sys, world.afterUpdates};
  world.pointerOverInterface = UiPointerHook{sys, world.pointerOverInterface};
#ifdef SB_UI_HAS_RENDERER
  SetInterfacePainter([](Draw2D& d) { Ui::Paint(d); });
#endif
}

bool Ui::InstalledOn(const World& world) { return world.afterUpdates.target<UiFrameHook>() != nullptr; }

// ---------------------------------------------------------------- small helpers

namespace ui_detail {

namespace {
int g_layoutPasses = 0;
}
LayoutPass::LayoutPass() { ++g_layoutPasses; }
LayoutPass::~LayoutPass() { --g_layoutPasses; }
bool LayoutPass::active() { return g_layoutPasses > 0; }

void LogHandlerError(const Component& c, const char* what) {
  Debug::LogError(std::string("Error in ") + c.TypeName() + " on " + c.name() + ": " + what);
}

float SpriteAspect(const Sprite* s) { return s ? s->aspect() : 1.0f; }

namespace {
// Length of the UTF-8 sequence starting with `c`, 0 if `c` cannot start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::string CleanTypedText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = SequenceLength(c);
    bool ok = n > 0 && i + n <= s.size();
    for (int k = 1; ok && k < n; ++k) ok = Continuation(static_cast<unsigned char>(s[i + k]));
    if (ok && n == 3) {  // no overlong forms, no surrogates
      const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
    }
    if (ok && n == 4) {
      const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    if (!ok) {  // a broken byte is dropped, the rest kept
      ++i;
      continue;
    }
    if (n == 1 && (c < 0x20 || c == 0x7F)) {  // control characters (new lines, tabs, backspace) are not letters
      ++i;
      continue;
    }
    out.append(s, i, n);
    i += n;
  }
  return out;
}

int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!Continuation(c)) ++n;
  return n;
}

std::string Utf8Prefix(const std::string& s, int letters) {
  int seen = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!Continuation(static_cast<unsigned char>(s[i])) && seen++ == letters) return s.substr(0, i);
  return s;
}

std::string Utf8PopBack(const std::string& s) {
  if (s.empty()) return s;
  size_t i = s.size() - 1;
  while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
  return s.substr(0, i);
}

}  // namespace ui_detail

namespace {

// Does this object take pointer input (and so stop a press from reaching what is behind it)?
bool TakesInput(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    Component* p = c.get();
    if (auto* img = dynamic_cast<Image*>(p)) {
      if (img->raycastTarget) return true;
    } else if (auto* txt = dynamic_cast<Text*>(p)) {
      if (txt->raycastTarget) return true;
    } else if (dynamic_cast<Selectable*>(p) || dynamic_cast<ScrollRect*>(p) || dynamic_cast<PointerHandler*>(p)) {
      return true;
    }
  }
  return false;
}

template <class T>
T* EnabledComponent(const GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && c->enabled())
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
  return nullptr;
}

std::vector<GameObject*> ChainUp(GameObject* hit) {
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    chain.push_back(o);
    if (ui_detail::IsRootCanvas(o)) break;
  }
  return chain;
}

bool WantsDown(const GameObject* go) {
  if (EnabledComponent<Selectable>(go)) return true;
  for (auto* h : go->GetComponents<PointerHandler>())
    if (h->enabled()) return true;
  return false;
}

bool WantsClick(const GameObject* go) {
  if (EnabledComponent<Button>(go) || EnabledComponent<Toggle>(go)) return true;
  for (auto* h : go->GetComponents<PointerHandler>())
    if (h->enabled() && h->onClick) return true;
  return false;
}

bool WantsDrag(const GameObject* go) {
  if (auto* s = EnabledComponent<Slider>(go)) return s->IsInteractable();
  if (EnabledComponent<ScrollRect>(go)) return true;
  for (auto* h : go->GetComponents<PointerHandler>())
    if (h->enabled() && h->onDrag) return true;
  return false;
}

template <class Pred>
GameObject* FirstInChain(const std::vector<GameObject*>& chain, Pred pred) {
  for (GameObject* o : chain)
    if (pred(o)) return o;
  return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The object whose rectangle clips the content of a scroll area on `go`, if any.
GameObject* ClipObjectOf(const GameObject* go) {
  auto* sr = EnabledComponent<ScrollRect>(go);
  if (!sr) return nullptr;
  if (RectTransform* v = sr->viewport.get()) return v->gameObject();
  return const_cast<GameObject*>(go);
}

// A point in the plane of `space` (the content's parent), for dragging scroll areas.
Vector2 PointIn(const Transform* space, Vector2 screen) {
  if (!space) return screen;
  Vector2 local;
  if (!ui_detail::SolveLocal(space->localToWorldMatrix(), screen, local)) return screen;
  return local;
}

void CallHandlers(GameObject* go, Vector2 p, std::function<void(Vector2)> PointerHandler::*member) {
  if (!go) return;
  for (auto* h : go->GetComponents<PointerHandler>()) {
    if (!h->enabled() || !(h->*member)) continue;
    Handle<PointerHandler> keep(h);
    auto fn = h->*member;  // the handler may replace itself or destroy its object
    ui_detail::Guarded(*h, [&] { fn(p); });
    if (go->IsDestroyed()) return;
  }
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// ---------------------------------------------------------------- walking the canvases

std::vector<Canvas*> UiSystem::SortedCanvases() {
  std::vector<Canvas*> out;
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](const Handle<Canvas>& h) { return !h; }),
                 canvases.end());
  for (auto& h : canvases) {
    Canvas* c = h.get();
    if (c->isActiveAndEnabled() && ui_detail::IsRootCanvas(c->gameObject())) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::Collect(std::vector<UiNode>& out) {
  struct Walker {
    std::vector<UiNode>& out;
    std::vector<GameObject*> clipObjects;
    void Walk(GameObject* go, Rect clip, bool clipped) {
      if (!go->activeSelf() || go->IsDestroyed()) return;
      UiNode node;
      node.object = go;
      node.rect = go->GetComponent<RectTransform>();
      node.clip = clip;
      node.clipped = clipped;
      out.push_back(node);
      if (GameObject* c = ClipObjectOf(go)) clipObjects.push_back(c);
      if (node.rect && std::find(clipObjects.begin(), clipObjects.end(), go) != clipObjects.end()) {
        const Rect own = node.rect->GetScreenRect();
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
      }
      for (GameObject* child : go->transform().children()) Walk(child, clip, clipped);
    }
  };
  Walker w{out, {}};
  for (Canvas* c : SortedCanvases()) w.Walk(c->gameObject(), {}, false);
}

void UiSystem::SyncAll() {
  // Parents come before their children in the walk, so each rectangle is laid out in a current parent.
  struct Syncer {
    void Walk(GameObject* go) {
      if (!go->activeSelf() || go->IsDestroyed()) return;
      if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
      for (GameObject* child : go->transform().children()) Walk(child);
    }
  } s;
  for (Canvas* c : SortedCanvases()) s.Walk(c->gameObject());
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 p) {
  SyncAll();
  ui_detail::LayoutPass pass;
  std::vector<UiNode> nodes;
  Collect(nodes);
  std::vector<GameObject*> hits;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->rect || (it->clipped && !it->clip.Contains(p))) continue;
    if (!TakesInput(it->object)) continue;
    if (it->rect->ContainsScreenPoint(p)) hits.push_back(it->object);
  }
  return hits;
}

bool UiSystem::PointerOverInterface(Vector2 p) { return !RaycastAll(p).empty(); }

// ---------------------------------------------------------------- pointers

namespace {
GameObject* FrontAt(UiSystem& ui, Vector2 p) {
  auto hits = ui.RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

// The value a slider's pointer at `p` means, along its direction.
void SlideTo(Slider& s, Vector2 p) {
  RectTransform* area = nullptr;
  if (RectTransform* h = s.handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = s.fillRect.get()) area = f->parentRectTransform();
  if (!area) area = s.GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !area->ScreenToLocal(p, local)) return;
  const Vector2 size = area->size();
  float t = 0;
  switch (s.direction) {
    case Slider::Direction::LeftToRight: t = size.x > 0 ? local.x / size.x : 0; break;
    case Slider::Direction::RightToLeft: t = size.x > 0 ? 1 - local.x / size.x : 0; break;
    case Slider::Direction::BottomToTop: t = size.y > 0 ? local.y / size.y : 0; break;
    case Slider::Direction::TopToBottom: t = size.y > 0 ? 1 - local.y / size.y : 0; break;
  }
  s.SetNormalizedValue(t);
}
}  // namespace

void UiSystem::Press(Pointer& ptr, Vector2 p) {
  ptr = Pointer{};
  ptr.down = true;
  ptr.pressPosition = ptr.lastPosition = p;
  GameObject* hit = FrontAt(*this, p);
  const auto chain = hit ? ChainUp(hit) : std::vector<GameObject*>{};
  GameObject* down = FirstInChain(chain, WantsDown);
  ptr.downTarget.Reset(down);
  ptr.clickTarget.Reset(FirstInChain(chain, WantsClick));
  ptr.dragTarget.Reset(FirstInChain(chain, WantsDrag));

  // A press anywhere but on the field that is being edited ends the editing.
  if (InputField* f = focused.get())
    if (!down || EnabledComponent<InputField>(down) != f) f->DeactivateInputField();

  if (down) {
    if (auto* s = EnabledComponent<Selectable>(down))
      if (s->IsInteractable()) SetPressed(*s, true);
    CallHandlers(down, p, &PointerHandler::onPointerDown);
    if (auto* f = EnabledComponent<InputField>(ptr.downTarget.get()))
      if (f->IsInteractable()) f->ActivateInputField();
  }
  // A slider follows the pointer from the press on.
  if (auto* s = EnabledComponent<Slider>(ptr.dragTarget.get())) {
    ptr.dragging = true;
    SlideTo(*s, p);
  }
}

void UiSystem::Move(Pointer& ptr, Vector2 p) {
  const bool moved = p != ptr.lastPosition;
  ptr.lastPosition = p;
  GameObject* drag = ptr.dragTarget.get();
  if (!drag) return;
  if (!ptr.dragging) {
    if (glm::length(p - ptr.pressPosition) <= Ui::kDragThreshold) return;
    ptr.dragging = true;
    if (auto* sr = EnabledComponent<ScrollRect>(drag)) {
      // The scroll area takes the drag: what was pressed is let go and will not be clicked.
      if (GameObject* down = ptr.downTarget.get(); down && down != drag) {
        if (auto* s = EnabledComponent<Selectable>(down)) SetPressed(*s, false);
        CallHandlers(down, p, &PointerHandler::onPointerUp);
        ptr.downTarget.Reset();
      }
      ptr.clickTarget.Reset();
      SetScrollDragging(*sr, true);
      sr->velocity = {0, 0};
      if (RectTransform* c = sr->content.get()) {
        ptr.scrollPointerStart = PointIn(c->transform().parent(), ptr.pressPosition);
        ptr.scrollContentStart = c->anchoredPosition();
      }
    }
  }
  if (!moved && !EnabledComponent<ScrollRect>(drag)) return;
  if (auto* s = EnabledComponent<Slider>(drag)) {
    if (s->IsInteractable()) SlideTo(*s, p);
  } else if (auto* sr = EnabledComponent<ScrollRect>(drag)) {
    if (RectTransform* c = sr->content.get()) {
      const Vector2 now = PointIn(c->transform().parent(), p);
      ScrollDragTo(*sr, ptr.scrollContentStart + (now - ptr.scrollPointerStart));
    }
  } else {
    CallHandlers(drag, p, &PointerHandler::onDrag);
  }
}

void UiSystem::Release(Pointer& ptr, Vector2 p, bool canceled) {
  if (GameObject* down = ptr.downTarget.get()) {
    if (auto* s = EnabledComponent<Selectable>(down)) SetPressed(*s, false);
    CallHandlers(down, p, &PointerHandler::onPointerUp);
  }
  if (auto* sr = EnabledComponent<ScrollRect>(ptr.dragTarget.get())) SetScrollDragging(*sr, false);
  GameObject* click = canceled ? nullptr : ptr.clickTarget.get();
  ptr = Pointer{};
  if (!click) return;
  // A click is a press and a release over the same element.
  GameObject* hit = FrontAt(*this, p);
  if (!hit || FirstInChain(ChainUp(hit), WantsClick) != click) return;
  Handle<GameObject> keep(click);
  if (auto* b = EnabledComponent<Button>(click))
    if (b->IsInteractable()) ui_detail::Guarded(*b, [&] { b->onClick.Invoke(); });
  if (!keep) return;
  if (auto* t = EnabledComponent<Toggle>(click))
    if (t->IsInteractable()) {
      ToggleGroup* g = t->group();
      const bool locked = t->isOn() && g && g->isActiveAndEnabled() && !g->allowSwitchOff;
      if (!locked) t->SetIsOn(!t->isOn());
    }
  if (!keep) return;
  CallHandlers(click, p, &PointerHandler::onClick);
}

void UiSystem::Wheel(Vector2 p, float steps) {
  GameObject* hit = FrontAt(*this, p);
  if (!hit) return;
  GameObject* owner = FirstInChain(ChainUp(hit), [](GameObject* o) { return EnabledComponent<ScrollRect>(o) != nullptr; });
  if (!owner) return;
  auto* sr = EnabledComponent<ScrollRect>(owner);
  // Turning the wheel away from you shows what lies above: the content moves down.
  Vector2 delta{0, 0};
  if (sr->vertical)
    delta.y = -steps * sr->scrollSensitivity;
  else
    delta.x = steps * sr->scrollSensitivity;
  ScrollMove(*sr, delta);
}

void UiSystem::Hover(Vector2 p, bool any) {
  Selectable* now = nullptr;
  if (any)
    if (GameObject* hit = FrontAt(*this, p))
      if (GameObject* o = FirstInChain(ChainUp(hit), [](GameObject* g) { return EnabledComponent<Selectable>(g) != nullptr; }))
        now = EnabledComponent<Selectable>(o);
  Component* nowComponent = now ? const_cast<Component*>(&now->selectableComponent()) : nullptr;
  if (Component* before = hovered.get(); before && before != nowComponent)
    if (auto* s = dynamic_cast<Selectable*>(before)) SetHovered(*s, false);
  hovered.Reset(nowComponent);
  if (now) SetHovered(*now, true);
}

void UiSystem::Typing() {
  InputField* f = focused.get();
  if (!f) return;
  if (!f->IsInteractable()) {
    f->DeactivateInputField();
    return;
  }
  Handle<InputField> keep(f);
  const std::string typed = ui_detail::CleanTypedText(Input::inputString());
  if (!typed.empty()) f->SetText(f->text + typed);
  if (keep && Input::GetKeyDown(KeyCode::Backspace) && !f->text.empty()) f->SetText(ui_detail::Utf8PopBack(f->text));
  if (keep && Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
}

void UiSystem::Visuals(const std::vector<UiNode>& nodes) {
  for (const UiNode& n : nodes) {
    for (const auto& c : n.object->components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* s = dynamic_cast<Selectable*>(c.get())) {
        if (Image* img = s->target()) {
          const ColorBlock& cb = s->colors;
          img->tint = !s->IsInteractable() ? cb.disabledColor
                      : s->isPressed()     ? cb.pressedColor
                      : s->isPointerInside() ? cb.highlightedColor
                                             : cb.normalColor;
        }
        if (auto* f = dynamic_cast<InputField*>(s)) {
          if (Text* t = f->textComponent.get()) t->text = f->text;
          if (GameObject* ph = f->placeholder.get())
            if (ph->activeSelf() != f->text.empty()) ph->SetActive(f->text.empty());
        }
      }
    }
  }
}

void UiSystem::Frame() {
  SyncAll();
  const float dt = Time::unscaledDeltaTime();
  caretClock += dt;

  // Touches first; the mouse only when no finger is down (a touch screen also reports its touches as a mouse).
  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    const Touch t = Input::GetTouch(i);
    auto it = pointers.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began: {
        Pointer& ptr = pointers[t.fingerId];
        if (ptr.down) Release(ptr, ptr.lastPosition, true);
        Press(ptr, t.position);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (it != pointers.end() && it->second.down) Move(it->second, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it != pointers.end()) {
          if (it->second.down) {
            const bool canceled = t.phase == TouchPhase::Canceled;
            if (!canceled) Move(it->second, t.position);
            Release(it->second, t.position, canceled);
          }
          pointers.erase(t.fingerId);
        }
        break;
    }
  }
  const bool mouse = !Input::mouseActsAsTouch() && touches == 0;
  const Vector2 mp = Input::mousePosition();
  if (mouse) {
    Pointer& m = pointers[-1];
    if (Input::GetMouseButtonDown(0)) {
      if (m.down) Release(m, m.lastPosition, true);
      Press(m, mp);
    } else if (m.down && Input::GetMouseButton(0)) {
      Move(m, mp);
    }
    if (m.down && Input::GetMouseButtonUp(0)) {
      Move(m, mp);
      Release(m, mp, false);
    } else if (m.down && !Input::GetMouseButton(0)) {
      Release(m, mp, true);  // the release was missed (it came while a finger was down)
    }
    const float wheel = Input::GetAxis("Mouse ScrollWheel") * 10.0f;
    if (wheel != 0) Wheel(mp, wheel);
  }
  Hover(mp, mouse);
  Typing();

  std::vector<UiNode> nodes;
  Collect(nodes);
  for (const UiNode& n : nodes)
    if (auto* sr = EnabledComponent<ScrollRect>(n.object))
      if (!n.object->IsDestroyed()) ScrollStep(*sr, dt);
  Visuals(nodes);
  SyncAll();
}

// ---------------------------------------------------------------- toggle groups

std::vector<Toggle*> UiSystem::GroupMembers(const ToggleGroup& g) {
  std::vector<Toggle*> out;
  auto& list = g.toggles_;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Handle<Toggle>& h) { return !h || h->group() != &g; }),
             list.end());
  for (auto& h : list) out.push_back(h.get());
  return out;
}

void UiSystem::JoinGroup(ToggleGroup& g, Toggle* t) {
  for (auto& h : g.toggles_)
    if (h.get() == t) return;
  g.toggles_.emplace_back(t);
}

// ---------------------------------------------------------------- painting

void UiSystem::Paint(Draw2D& d, bool overlay, bool pixelSpace) {
  SyncAll();
  ui_detail::LayoutPass pass;
  struct Painter {
    Draw2D& d;
    float caretClock;
    std::vector<GameObject*> clipObjects;

    void DrawImage(Image& img, RectTransform& rt) {
      const Color c = Multiply(img.color, img.tint);
      if (c.a <= 0) return;
      const Rect r = img.DrawRect();
      if (r.width <= 0 || r.height <= 0) return;
      const float degrees = rt.screenRotation();
      if (img.type == Image::Type::Filled) {
        if (img.fillAmount <= 0) return;
        d.RadialQuad(r, c, img.sprite ? img.sprite->texture().get() : nullptr, Mathf::Clamp01(img.fillAmount),
                     img.fillOrigin, img.fillClockwise, degrees, rt.pivot);
      } else if (img.sprite) {
        d.Quad(r, c, img.sprite->texture().get(), img.sprite->uv(), degrees, rt.pivot);
      } else if (img.cornerRadius > 0) {
        d.RoundedQuad(r, img.cornerRadius * rt.screenScale().y, c);
      } else {
        d.Quad(r, c, nullptr, {0, 0, 1, 1}, degrees, rt.pivot);
      }
    }

    static Rect ScaledRect(RectTransform& rt) {
      const Vector2 s = rt.size() * rt.screenScale();
      const Vector3 p = rt.transform().position();
      return {p.x - rt.pivot.x * s.x, p.y - rt.pivot.y * s.y, s.x, s.y};
    }

    static TextStyle StyleOf(const Text& t, float scale) {
      TextStyle st;
      st.fontSizePx = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
      st.alignment = t.alignment;
      st.color = t.color;
      st.wrap = t.wrap;
      st.bold = t.bold;
      st.lineSpacing = t.lineSpacing;
      return st;
    }

    void DrawText(Text& t, RectTransform& rt) {
      if (t.text.empty() || t.fontSize <= 0 || t.color.a <= 0) return;
      const Rect r = ScaledRect(rt);
      if (r.width <= 0 || r.height <= 0) return;
      d.Text(t.text, r, StyleOf(t, rt.screenScale().y), rt.screenRotation());
    }

    // The blinking bar where the next letter goes.
    void DrawCaret(InputField& f) {
      Text* t = f.textComponent.get();
      if (!t || !t->isActiveAndEnabled() || std::fmod(caretClock, 1.0f) >= 0.5f) return;
      auto* rt = t->GetComponent<RectTransform>();
      if (!rt) return;
      const Rect r = ScaledRect(*rt);
      const float scale = rt->screenScale().y;
      const TextStyle st = StyleOf(*t, scale);
      const Vector2 m = d.MeasureText(t->text, st, st.wrap ? r.width : 0);
      const int col = static_cast<int>(t->alignment) % 3;
      const float x = col == 0 ? r.x + m.x : col == 1 ? r.x + (r.width + m.x) * 0.5f : r.xMax();
      const float h = st.fontSizePx * 1.1f;
      d.Quad({x + 1, r.y + (r.height - h) * 0.5f, std::max(2.0f, 0.08f * st.fontSizePx), h}, t->color);
    }

    void Walk(GameObject* go) {
      if (!go->activeSelf() || go->IsDestroyed()) return;
      auto* rt = go->GetComponent<RectTransform>();
      if (rt) {
        if (auto* img = EnabledComponent<Image>(go)) DrawImage(*img, *rt);
        if (auto* txt = EnabledComponent<Text>(go)) DrawText(*txt, *rt);
      }
      if (GameObject* c = ClipObjectOf(go)) clipObjects.push_back(c);
      const bool clip = rt && std::find(clipObjects.begin(), clipObjects.end(), go) != clipObjects.end();
      if (clip) d.PushClip(rt->GetScreenRect());
      for (GameObject* child : go->transform().children()) Walk(child);
      if (clip) d.PopClip();
      if (auto* f = EnabledComponent<InputField>(go))
        if (f->isFocused()) DrawCaret(*f);
    }
  };
  Painter painter{d, caretClock, {}};
  for (Canvas* c : SortedCanvases()) {
    const bool isOverlay = c->renderMode == Canvas::RenderMode::Overlay;
    if (isOverlay ? overlay : pixelSpace) painter.Walk(c->gameObject());
  }
}

// ---------------------------------------------------------------- the public face

std::vector<Canvas*> Ui::CanvasesInOrder() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->SortedCanvases() : std::vector<Canvas*>{};
}

std::vector<GameObject*> Ui::RaycastAll(Vector2 p) {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->RaycastAll(p) : std::vector<GameObject*>{};
}

GameObject* Ui::Raycast(Vector2 p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

bool Ui::IsPointerOverInterface(Vector2 p) { return Raycast(p) != nullptr; }

void Ui::SyncLayout() {
  if (UiSystem* ui = UiSystem::Current()) ui->SyncAll();
}

void Ui::Paint(Draw2D& draw) {
  if (UiSystem* ui = UiSystem::Current()) ui->Paint(draw, true, true);
}

void Ui::PaintCanvases(Draw2D& draw, Canvas::RenderMode mode) {
  if (UiSystem* ui = UiSystem::Current())
    ui->Paint(draw, mode == Canvas::RenderMode::Overlay, mode == Canvas::RenderMode::PixelSpace3D);
}

InputField* Ui::focusedInputField() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->focused.get() : nullptr;
}

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  go->layer = Layers::UI;
  return go;
}

GameObject* CreateCanvas(const std::string& name, Canvas::RenderMode mode, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  auto* c = go->AddComponent<Canvas>();
  c->renderMode = mode;
  c->sortingOrder = sortingOrder;
  return go;
}

}  // namespace sb
