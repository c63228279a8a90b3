// The toolkit's frame: which element a press lands on, pointer-down / drag / click handling for mouse and
// touches, typing into the focused field, scroll areas gliding, button colours, and painting through Draw2D.
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/UiInternal.hpp"

#if __has_include("platform/render/Renderer.hpp")
#include "platform/render/Renderer.hpp"
// Without the renderer header this stays undefined and Install registers no painters, so painting
// then has to be asked for through Ui::Paint or Ui::PaintCanvases.
#define SB_UI_HAS_RENDERER 1
#endif
#include <algorithm>
#include <cmath>

#include "platform/render/Texture.hpp"

namespace sb {

// ---------------------------------------------------------------- installing on a world

namespace {
// Wraps the callback that was on afterUpdates before and runs it first, so the toolkit's frame
// sees whatever that callback changed. The shared pointer keeps the UiSystem alive as long as a
// hook holds it.
struct UiFrameHook {
  std::shared_ptr<UiSystem> sys;
  std::function<void()> previous;
  void operator()() const {
    if (previous) previous();
    sys->Frame();
  }
};
// Shares the UiSystem with UiFrameHook. The earlier test is asked first, and when it answers true
// the walk over the canvases is skipped.
struct UiPointerHook {
  std::shared_ptr<UiSystem> sys;
  std::function<bool(Vector2)> previous;
  bool operator()(Vector2 p) const { return (previous && previous(p)) || sys->PointerOverInterface(p); }
};
}  // namespace

// The system is found by the stored type of the callable in afterUpdates. If other code later puts
// its own callable there, even one that still calls this hook, target() returns null and the
// toolkit counts as not installed.
UiSystem* UiSystem::Of(World& w) {
  auto* hook = w.afterUpdates.target<UiFrameHook>();
  return hook ? hook->sys.get() : nullptr;
}

UiSystem* UiSystem::Current() {
  World* w = World::current();
  return w ? Of(*w) : nullptr;
}

// A second call on the same world does nothing; otherwise a second system would wrap the first and
// each frame would be handled twice.
void Ui::Install(World& world) {
  if (InstalledOn(world)) return;
  auto sys = std::make_shared<UiSystem>();
  // The hook copies the old callback before the assignment replaces it, so the chain is kept.
  world.afterUpdates = UiFrameHook{sys, world.afterUpdates};
  world.pointerOverInterface = UiPointerHook{sys, world.pointerOverInterface};
#ifdef SB_UI_HAS_RENDERER
  // The renderer paints the flat panels of pixel-space canvases just before their meshes, so a shop's turning
  // cube stands in front of its panel; the flat interface comes last, on top of everything.
  SetPixelSpacePainter([](Draw2D& d) { Ui::PaintCanvases(d, Canvas::RenderMode::PixelSpace3D); });
  // The painters capture nothing: PaintCanvases looks up the current world's system at paint time,
  // so they hold no pointer to the world passed in here.
  SetInterfacePainter([](Draw2D& d) { Ui::PaintCanvases(d, Canvas::RenderMode::Overlay); });
#endif
}

bool Ui::InstalledOn(const World& world) { return world.afterUpdates.target<UiFrameHook>() != nullptr; }

// ---------------------------------------------------------------- small helpers

namespace ui_detail {

void LogHandlerError(const Component& c, const char* what) {
  Debug::LogError(std::string("Error in ") + c.TypeName() + " on " + c.name() + ": " + what);
}

float SpriteAspect(const Sprite* s) { return s ? s->aspect() : 1.0f; }

namespace {
// Length of the UTF-8 sequence starting with `c`, 0 if `c` cannot start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms. Together with the
  // bare continuation bytes 0x80 to 0xBF they fall through to 0.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Checks one sequence at a time and copies it whole or not at all, so the result is valid UTF-8
// and the other helpers can count letters by looking for bytes that are not continuations.
std::string CleanTypedText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = SequenceLength(c);
    // The length check comes before the loop below, which would otherwise read past the end of a
    // sequence cut short.
    bool ok = n > 0 && i + n <= s.size();
    for (int k = 1; ok && k < n; ++k) ok = Continuation(static_cast<unsigned char>(s[i + k]));
    if (ok && n == 3) {  // no overlong forms, no surrogates
      const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
    }
    // The second byte decides here as well: below 0x90 after 0xF0 is an overlong form, and 0x90 or
    // more after 0xF4 lies beyond the last code point, U+10FFFF.
    if (ok && n == 4) {
      const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    // Skipping one byte rather than n keeps good text after a broken start. For E2 82 41, E2 fails
    // because 41 is no continuation, 82 fails because it cannot start a sequence, and 41 ("A") is
    // kept.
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

// Counts code points, not visible characters: a letter followed by a combining accent counts as
// two. The text must be valid UTF-8 for the count to mean anything.
int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!Continuation(c)) ++n;
  return n;
}

// Cuts at the start of the letter after the last one wanted, so a sequence is never split. For
// "aéb" (bytes 61 C3 A9 62) and 2 letters, the third start is at index 3 and bytes 0 to 2 are
// returned. Text with no more letters than asked for comes back whole.
std::string Utf8Prefix(const std::string& s, int letters) {
  int seen = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!Continuation(static_cast<unsigned char>(s[i])) && seen++ == letters) return s.substr(0, i);
  return s;
}

// Steps back over continuation bytes to the start of the last letter: for 61 C3 A9 the index goes
// from 2 to 1 and "a" is left. Empty text is returned early because size() - 1 would wrap around.
std::string Utf8PopBack(const std::string& s) {
  if (s.empty()) return s;
  size_t i = s.size() - 1;
  while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
  return s.substr(0, i);
}

}  // namespace ui_detail

namespace {

// Lists the hit element and its ancestors, nearest first, up to and including the root canvas.
// FirstInChain searches this list, so a press on a label can be taken by the button around it.
std::vector<GameObject*> ChainUp(GameObject* hit) {
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    chain.push_back(o);
    if (ui_detail::IsRootCanvas(o)) break;
  }
  return chain;
}

// Tells whether an enabled PointerHandler on the object has the given callback set. A null member
// asks only for an enabled handler.
bool HasHandler(const GameObject* go, std::function<void(Vector2)> PointerHandler::*member) {
  const char* want = Behaviour<PointerHandler>::TypeNameOf();
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && c->enabled() && c->TypeName() == want)
      if (!member || static_cast<PointerHandler*>(c.get())->*member) return true;
  return false;
}

// Does not ask whether the selectable is interactable, so a disabled button still stops the search
// and the press does not pass to an ancestor.
bool WantsDown(const GameObject* go) {
  const UiParts p = UiParts::Of(go);
  return p.selectable || p.handler;
}

bool WantsClick(const GameObject* go) {
  const UiParts p = UiParts::Of(go);
  return p.button || p.toggle || HasHandler(go, &PointerHandler::onClick);
}

// A slider decides alone: when it is not interactable the answer is false and the search goes on
// upwards, so a drag begun on a disabled slider can still move a scroll area around it.
bool WantsDrag(const GameObject* go) {
  const UiParts p = UiParts::Of(go);
  if (p.slider) return p.slider->IsInteractable();
  return p.scroll || HasHandler(go, &PointerHandler::onDrag);
}

template <class Pred>
GameObject* FirstInChain(const std::vector<GameObject*>& chain, Pred pred) {
  for (GameObject* o : chain)
    if (pred(o)) return o;
  return nullptr;
}

template <class T>
T* EnabledComponent(const GameObject* go) {
  return FastGet<T>(go, true);
}

// Rectangles that do not overlap give zero width or height, never a negative one: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A point in the plane of `space` (the content's parent), for dragging scroll areas.
Vector2 PointIn(const Transform* space, Vector2 screen) {
  // With no parent, or with a plane seen edge-on, the screen point itself is used, so a drag still
  // has a position to work with.
  if (!space) return screen;
  Vector2 local;
  if (!ui_detail::SolveLocal(space->localToWorldMatrix(), screen, local)) return screen;
  return local;
}

// Calls the pointer handlers of `go`; true if any was called.
bool CallHandlers(GameObject* go, Vector2 p, std::function<void(Vector2)> PointerHandler::*member) {
  if (!go) return false;
  bool called = false;
  // Handles are gathered before the first call because a handler may add or destroy components,
  // which would upset a loop over components(). Each handle is then looked up again, so a handler
  // destroyed or disabled by an earlier one is passed over.
  std::vector<Handle<PointerHandler>> handlers;
  const char* want = Behaviour<PointerHandler>::TypeNameOf();
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && c->TypeName() == want) handlers.emplace_back(static_cast<PointerHandler*>(c.get()));
  for (auto& h : handlers) {
    PointerHandler* ph = h.get();
    if (!ph || !ph->enabled() || !(ph->*member)) continue;
    auto fn = ph->*member;  // the handler may replace itself or destroy its object
    // Set before the call, so a handler that throws still counts as called: it may have changed
    // the interface before it failed.
    called = true;
    ui_detail::Guarded(*ph, [&] { fn(p); });
  }
  return called;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// ---------------------------------------------------------------- walking the canvases

UiParts UiParts::Of(const GameObject* go) {
  // The type names are fetched once and compared as pointers, so this works only while TypeName()
  // and TypeNameOf() give the same pointer for a type.
  static const char* const kImage = Behaviour<Image>::TypeNameOf();
  static const char* const kText = Behaviour<Text>::TypeNameOf();
  static const char* const kButton = Behaviour<Button>::TypeNameOf();
  static const char* const kSlider = Behaviour<Slider>::TypeNameOf();
  static const char* const kToggle = Behaviour<Toggle>::TypeNameOf();
  static const char* const kField = Behaviour<InputField>::TypeNameOf();
  static const char* const kScroll = Behaviour<ScrollRect>::TypeNameOf();
  static const char* const kHandler = Behaviour<PointerHandler>::TypeNameOf();
  UiParts p;
  // Disabled and destroyed components are left out, and the first component of each type wins. The
  // selectable is whichever of button, slider, toggle or field comes first in component order.
  for (const auto& c : go->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    Component* raw = c.get();
    const char* n = raw->TypeName();
    if (n == kImage) {
      if (!p.image) p.image = static_cast<Image*>(raw);
    } else if (n == kText) {
      if (!p.text) p.text = static_cast<Text*>(raw);
    } else if (n == kButton) {
      if (!p.button) p.button = static_cast<Button*>(raw);
      if (!p.selectable) p.selectable = p.button;
    } else if (n == kSlider) {
      if (!p.slider) p.slider = static_cast<Slider*>(raw);
      if (!p.selectable) p.selectable = p.slider;
    } else if (n == kToggle) {
      if (!p.toggle) p.toggle = static_cast<Toggle*>(raw);
      if (!p.selectable) p.selectable = p.toggle;
    } else if (n == kField) {
      if (!p.field) p.field = static_cast<InputField*>(raw);
      if (!p.selectable) p.selectable = p.field;
    } else if (n == kScroll) {
      if (!p.scroll) p.scroll = static_cast<ScrollRect*>(raw);
    } else if (n == kHandler) {
      p.handler = true;
    }
  }
  // Images and texts block the pointer only if raycastTarget is set; a selectable, a scroll area
  // or a handler always does, even with nothing to draw.
  p.takesInput =
      (p.image && p.image->raycastTarget) || (p.text && p.text->raycastTarget) || p.selectable || p.scroll || p.handler;
  return p;
}

// The local rectangle is measured from the pivot: size 100 x 40 with a centred pivot runs from
// (-50, -20) to (50, 20) before the matrix places it. For a turned element the result is the
// upright box around it.
Rect UiNode::ScreenRect() const {
  const Vector2 pv = rect ? rect->pivot : Vector2(0.5f, 0.5f);
  const Vector2 lo = -pv * size, hi = lo + size;
  return ui_detail::ScreenBounds(matrix, lo, hi);
}

// The lengths of the matrix's x and y columns are the scale with the turn taken out. They are
// never negative, so mirroring does not show here.
Vector2 UiNode::Scale() const {
  return {glm::length(Vector2(matrix[0].x, matrix[0].y)), glm::length(Vector2(matrix[1].x, matrix[1].y))};
}

// The angle of the local x axis on the screen: an axis pointing along (0, 1) gives 90.
float UiNode::Degrees() const { return std::atan2(matrix[0].y, matrix[0].x) * Mathf::Rad2Deg; }

// The matrix's last column is where the pivot lands. With size 100 x 40, scale 2, a centred pivot
// and a landing point of (300, 200), the result is x 200, y 160, 200 wide and 80 high.
Rect UiNode::ScaledRect() const {
  const Vector2 pv = rect ? rect->pivot : Vector2(0.5f, 0.5f);
  const Vector2 s = size * Scale();
  return {matrix[3].x - pv.x * s.x, matrix[3].y - pv.y * s.y, s.x, s.y};
}

// Takes the point back into the element's own plane, so turned and scaled elements are tested
// exactly rather than by their screen box. The far edges are excluded, so a point on the seam of
// two touching elements belongs to one of them.
bool UiNode::Contains(Vector2 p) const {
  Vector2 local;
  if (!rect || !ui_detail::SolveLocal(matrix, p, local)) return false;
  const Vector2 lo = -rect->pivot * size;
  local -= lo;
  return local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y;
}

std::vector<Canvas*> UiSystem::SortedCanvases() {
  std::vector<Canvas*> out;
  // Handles of destroyed canvases are dropped here, so the list changes even though the call looks
  // like a query. The loop below relies on it and uses each handle without a null test.
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](const Handle<Canvas>& h) { return !h; }),
                 canvases.end());
  for (auto& h : canvases) {
    Canvas* c = h.get();
    // Nested canvases are left out because the walk reaches them through their root; listing them
    // too would visit their elements twice.
    if (c->isActiveAndEnabled() && ui_detail::IsRootCanvas(c->gameObject())) out.push_back(c);
  }
  // The pixel-space 3D canvases lie under the flat ones (the renderer draws their meshes first), then the
  // sorting order, then the order the canvases were made in.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    const bool aFlat = a->renderMode == Canvas::RenderMode::Overlay,
               bFlat = b->renderMode == Canvas::RenderMode::Overlay;
    // When only b is flat, a sorts first and is drawn underneath. Stable sorting keeps canvases
    // with equal orders in list order.
    if (aFlat != bFlat) return bFlat;
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

namespace {
Matrix4 LocalMatrix(const Transform& t) {
  return glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Matrix4(1), t.localScale());
}

// Top down: each rectangle is laid out in its parent's size, its screen matrix composed on its parent's.
struct Walker {
  std::vector<UiNode>* out;  // null: only bring the layout in step
  void Walk(GameObject* go, const Matrix4& parentMatrix, Vector2 parentSize, Vector2 parentPivot, Rect clip,
            bool clipped, bool root) {
    // An inactive object ends the walk for its whole subtree, so its rectangles are not synced and
    // it can neither be drawn nor hit.
    if (!go->activeSelf() || go->IsDestroyed()) return;
    RectTransform* rt = FastGet<RectTransform>(go);
    Vector2 size{0, 0};
    if (rt) {
      UiSystem::SyncIn(*rt, root ? ui_detail::ScreenSize() : parentSize, parentPivot, root);
      // Anchors give a share of the parent and sizeDelta is added to it: anchors 0.25 to 0.75 in a
      // parent 400 wide with a sizeDelta of 20 give 0.5 * 400 + 20 = 220. An object without a
      // RectTransform keeps size zero, and its children are laid out in that.
      size = root ? ui_detail::ScreenSize() : (rt->anchorMax - rt->anchorMin) * parentSize + rt->sizeDelta;
    }
    const Matrix4 m = root ? go->transform().localToWorldMatrix() : parentMatrix * LocalMatrix(go->transform());
    const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    size_t index = 0;
    if (out) {
      // The node is reached by index from here on, because the recursion below appends to the same
      // vector and may move its storage, which would leave a reference dangling.
      index = out->size();
      UiNode node;
      node.object = go;
      node.rect = rt;
      node.parts = UiParts::Of(go);
      node.matrix = m;
      node.size = size;
      node.clip = clip;
      node.clipped = clipped;
      out->push_back(node);
    }
    // A scroll area clips what lies in its view (its viewport's children, or its own).
    GameObject* clipper = nullptr;
    if (auto* sr = out ? (*out)[index].parts.scroll : FastGet<ScrollRect>(go, true))
      clipper = sr->viewport ? sr->viewport->gameObject() : go;
    // The viewport lies deeper in the tree, so it is noted now and recognised when the walk gets
    // to it.
    if (clipper && clipper != go) pendingClips.push_back(clipper);
    // An object without a RectTransform has zero size, and clipping to it would hide all its
    // children.
    const bool clips =
        rt && (clipper == go || std::find(pendingClips.begin(), pendingClips.end(), go) != pendingClips.end());
    if (clips && out) {
      (*out)[index].clipsChildren = true;
      // The clip is the upright screen box, so a turned view clips to the box around it. It is
      // passed to the children only; the node's own clip was stored before this.
      const Rect own = (*out)[index].ScreenRect();
      clip = clipped ? Intersect(clip, own) : own;
      clipped = true;
    }
    for (GameObject* child : go->transform().children()) Walk(child, m, size, pivot, clip, clipped, false);
    // Children are appended straight after their parent, so a subtree is the unbroken run from
    // index + 1 to end. Paint relies on this to know when to close a clip.
    if (out) (*out)[index].end = out->size();
  }
  std::vector<GameObject*> pendingClips;
};
}  // namespace

void UiSystem::Build(std::vector<UiNode>& out) {
  out.clear();
  // The previous walk's count sizes the list, so an interface that has not grown is built without
  // reallocating.
  out.reserve(lastNodeCount);
  Walker w{&out, {}};
  for (Canvas* c : SortedCanvases()) w.Walk(c->gameObject(), Matrix4(1), {0, 0}, {0.5f, 0.5f}, {}, false, true);
  lastNodeCount = out.size();
}

void UiSystem::SyncAll() {
  Walker w{nullptr, {}};
  for (Canvas* c : SortedCanvases()) w.Walk(c->gameObject(), Matrix4(1), {0, 0}, {0.5f, 0.5f}, {}, false, true);
}

std::vector<GameObject*> UiSystem::Raycast(const std::vector<UiNode>& nodes, Vector2 p) {
  std::vector<GameObject*> hits;
  // Later nodes are drawn on top, so going backwards gives the front element first. A scrolled-out
  // element is refused by its clip even if its own rectangle holds the point.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->parts.takesInput || it->object->IsDestroyed() || (it->clipped && !it->clip.Contains(p))) continue;
    if (it->Contains(p)) hits.push_back(it->object);
  }
  return hits;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 p) {
  std::vector<UiNode> nodes;
  Build(nodes);
  return Raycast(nodes, p);
}

// Walks the canvases on each call, which also syncs their layout, so the answer fits the current
// interface and not the last frame's.
bool UiSystem::PointerOverInterface(Vector2 p) { return !RaycastAll(p).empty(); }

// ---------------------------------------------------------------- pointers

namespace {
GameObject* FrontAt(const std::vector<UiNode>& nodes, Vector2 p) {
  auto hits = UiSystem::Raycast(nodes, p);
  return hits.empty() ? nullptr : hits.front();
}

// The value a slider's pointer at `p` means, along its direction.
void SlideTo(Slider& s, Vector2 p) {
  // The track is the parent of the handle, else the parent of the fill, else the slider's own
  // rectangle. Handle and fill are not measured themselves because they move or grow with the
  // value.
  RectTransform* area = nullptr;
  if (RectTransform* h = s.handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = s.fillRect.get()) area = f->parentRectTransform();
  if (!area) area = FastGet<RectTransform>(s.gameObject());
  Vector2 local;
  if (!area || !area->ScreenToLocal(p, local)) return;
  // On a track 200 wide, a point 50 from its left edge gives 0.25, or 0.75 when the direction is
  // RightToLeft. A track with no length gives 0 instead of a division by zero. Beyond the ends t
  // leaves 0..1 and is handed on like that.
  const Vector2 size = area->size();
  float t = 0;
  switch (s.direction) {
    case Slider::Direction::LeftToRight:
      t = size.x > 0 ? local.x / size.x : 0;
      break;
    case Slider::Direction::RightToLeft:
      t = size.x > 0 ? 1 - local.x / size.x : 0;
      break;
    case Slider::Direction::BottomToTop:
      t = size.y > 0 ? local.y / size.y : 0;
      break;
    case Slider::Direction::TopToBottom:
      t = size.y > 0 ? 1 - local.y / size.y : 0;
      break;
  }
  s.SetNormalizedValue(t);
}
}  // namespace

bool UiSystem::Press(const std::vector<UiNode>& nodes, Pointer& ptr, Vector2 p) {
  ptr = Pointer{};
  ptr.down = true;
  ptr.pressPosition = ptr.lastPosition = p;
  GameObject* hit = FrontAt(nodes, p);
  const auto chain = hit ? ChainUp(hit) : std::vector<GameObject*>{};
  GameObject* down = FirstInChain(chain, WantsDown);
  // The three targets are searched separately: on a button in a scroll area, the button gets the
  // press and the click while the area gets the drag. They are kept as handles because the game
  // code called below may destroy them.
  ptr.downTarget.Reset(down);
  ptr.clickTarget.Reset(FirstInChain(chain, WantsClick));
  ptr.dragTarget.Reset(FirstInChain(chain, WantsDrag));
  bool called = false;

  // A press anywhere but on the field that is being edited ends the editing.
  if (InputField* f = focused.get())
    if (!down || EnabledComponent<InputField>(down) != f) {
      // This comes before the new press is delivered, so the old field has stopped editing by the
      // time another one is activated.
      f->DeactivateInputField();
      called = true;
    }

  // Read through the handle, not from `down`, because ending the edit above may have destroyed the
  // object.
  if (GameObject* d = ptr.downTarget.get()) {
    const UiParts parts = UiParts::Of(d);
    if (parts.selectable && parts.selectable->IsInteractable()) SetPressed(*parts.selectable, true);
    called |= CallHandlers(d, p, &PointerHandler::onPointerDown);
    // Looked up once more, since the pointer-down handlers may have removed the object or its
    // field.
    if (InputField* f = EnabledComponent<InputField>(ptr.downTarget.get()))
      if (f->IsInteractable() && !f->isFocused()) {
        f->ActivateInputField();
        called = true;
      }
  }
  // A slider follows the pointer from the press on.
  if (auto* s = EnabledComponent<Slider>(ptr.dragTarget.get())) {
    // Marks the drag as begun at once, so Move skips the threshold and the slider reacts to the
    // smallest motion.
    ptr.dragging = true;
    SlideTo(*s, p);
    called = true;
  }
  return called;
}

bool UiSystem::Move(Pointer& ptr, Vector2 p) {
  const bool moved = p != ptr.lastPosition;
  ptr.lastPosition = p;
  GameObject* drag = ptr.dragTarget.get();
  if (!drag) return false;
  bool called = false;
  if (!ptr.dragging) {
    // Small shakes of a finger stay a press until the pointer is further than the threshold from
    // where it went down; the distance is not taken from the last frame's position.
    if (glm::length(p - ptr.pressPosition) <= Ui::kDragThreshold) return false;
    ptr.dragging = true;
    if (auto* sr = EnabledComponent<ScrollRect>(drag)) {
      // The scroll area takes the drag: what was pressed is let go and will not be clicked.
      if (GameObject* down = ptr.downTarget.get(); down && down != drag) {
        if (Selectable* s = UiParts::Of(down).selectable) SetPressed(*s, false);
        called |= CallHandlers(down, p, &PointerHandler::onPointerUp);
        ptr.downTarget.Reset();
      }
      // Only a scroll area cancels the click. After a drag handled by a slider or a handler,
      // letting go over the pressed element still clicks it.
      ptr.clickTarget.Reset();
      SetScrollDragging(*sr, true);
      sr->velocity = {0, 0};
      if (RectTransform* c = sr->content.get()) {
        // Measured from the press, not from the current point, so the content also makes up the
        // distance spent on the threshold. The parent's plane is used because the content moves
        // during the drag and would shift its own coordinates.
        ptr.scrollPointerStart = PointIn(c->transform().parent(), ptr.pressPosition);
        ptr.scrollContentStart = c->anchoredPosition();
      }
    }
  }
  // The pointer-up handlers above may have destroyed the drag target, so it is looked up again.
  drag = ptr.dragTarget.get();
  if (!drag) return called;
  if (auto* s = EnabledComponent<Slider>(drag)) {
    if (moved && s->IsInteractable()) {
      SlideTo(*s, p);
      called = true;
    }
  } else if (auto* sr = EnabledComponent<ScrollRect>(drag)) {
    if (RectTransform* c = sr->content.get()) {
      const Vector2 now = PointIn(c->transform().parent(), p);
      // The position is start plus total travel, not a sum of steps, so no error builds up.
      // Pressed at 100, now at 130, with the content starting at 40: it is asked to go to 70. This
      // also runs on frames without motion.
      ScrollDragTo(*sr, ptr.scrollContentStart + (now - ptr.scrollPointerStart));
    }
  } else if (moved) {
    called |= CallHandlers(drag, p, &PointerHandler::onDrag);
  }
  return called;
}

// Undoes the press first and clicks afterwards. A canceled release still clears the pressed state
// and calls the pointer-up handlers, so nothing stays held down, but it never clicks.
bool UiSystem::Release(const std::vector<UiNode>& nodes, Pointer& ptr, Vector2 p, bool canceled) {
  bool called = false;
  if (GameObject* down = ptr.downTarget.get()) {
    if (Selectable* s = UiParts::Of(down).selectable) SetPressed(*s, false);
    called |= CallHandlers(down, p, &PointerHandler::onPointerUp);
  }
  if (auto* sr = EnabledComponent<ScrollRect>(ptr.dragTarget.get())) SetScrollDragging(*sr, false);
  // The click target is copied out and the pointer reset before any click handler runs, so those
  // handlers find it already up.
  Handle<GameObject> click = canceled ? Handle<GameObject>() : ptr.clickTarget;
  ptr = Pointer{};
  if (!click) return called;
  // A click is a press and a release over the same element. Pointer-up handlers may have changed the
  // interface: look again where the release is.
  std::vector<UiNode> fresh;
  if (called) Build(fresh);
  GameObject* hit = FrontAt(called ? fresh : nodes, p);
  // The element that wants the click is searched from the release point as it was from the press,
  // so pressing a button's label and letting go on its background still clicks the button.
  if (!click || !hit || FirstInChain(ChainUp(hit), WantsClick) != click.get()) return called;
  GameObject* target = click.get();
  if (auto* b = EnabledComponent<Button>(target))
    if (b->IsInteractable()) {
      called = true;
      ui_detail::Guarded(*b, [&] { b->onClick.Invoke(); });
    }
  // Each step may run game code that destroys the target, so the handle is tested again before the
  // raw pointer is used.
  if (!click) return called;
  if (auto* t = EnabledComponent<Toggle>(target))
    if (t->IsInteractable()) {
      ToggleGroup* g = t->group();
      // A toggle that is on, in an active group without allowSwitchOff, cannot be clicked off. In
      // a disabled group it switches like a toggle on its own.
      const bool locked = t->isOn() && g && g->isActiveAndEnabled() && !g->allowSwitchOff;
      if (!locked) {
        t->SetIsOn(!t->isOn());
        called = true;
      }
    }
  if (!click) return called;
  called |= CallHandlers(target, p, &PointerHandler::onClick);
  return called;
}

// The nearest scroll area around the front element takes the wheel, so with nested areas the inner
// one moves. A horizontal-only area uses the wheel for x.
void UiSystem::Wheel(const std::vector<UiNode>& nodes, Vector2 p, float steps) {
  GameObject* hit = FrontAt(nodes, p);
  if (!hit) return;
  GameObject* owner =
      FirstInChain(ChainUp(hit), [](GameObject* o) { return EnabledComponent<ScrollRect>(o) != nullptr; });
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

void UiSystem::Hover(const std::vector<UiNode>& nodes, Vector2 p, bool any) {
  // The nearest selectable above the front element is highlighted, and a front element without one
  // hides those behind it. With `any` false nothing is hovered, and the last highlight is taken
  // away.
  Selectable* now = nullptr;
  if (any)
    if (GameObject* hit = FrontAt(nodes, p))
      for (GameObject* o : ChainUp(hit))
        if ((now = UiParts::Of(o).selectable)) break;
  // A handle can follow the component but not the Selectable part, so the component is stored and
  // the way back goes through dynamic_cast.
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
  // Tested again before each later step, so a field that is gone after its text changed is not
  // touched.
  Handle<InputField> keep(f);
  // Cleaning drops the characters for new line and backspace, so both keys act only through
  // GetKeyDown below. Typed text goes in first: "ab" and Backspace in one frame add just "a".
  const std::string typed = ui_detail::CleanTypedText(Input::inputString());
  if (!typed.empty()) f->SetText(f->text + typed);
  if (keep && Input::GetKeyDown(KeyCode::Backspace) && !f->text.empty()) f->SetText(ui_detail::Utf8PopBack(f->text));
  if (keep && Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
}

void UiSystem::Visuals(const std::vector<UiNode>& nodes) {
  for (const UiNode& n : nodes) {
    if (n.object->IsDestroyed()) continue;
    const UiParts p = UiParts::Of(n.object);  // afresh: handlers may have switched components this frame
    if (!p.selectable) continue;
    Selectable* s = p.selectable;
    if (Image* img = s->target()) {
      const ColorBlock& cb = s->colors;
      // The first match decides: disabled beats pressed, and pressed beats highlighted. The colour
      // goes into tint, which DrawImage multiplies with the image's own colour, so that one is
      // never overwritten.
      img->tint = !s->IsInteractable()   ? cb.disabledColor
                  : s->isPressed()       ? cb.pressedColor
                  : s->isPointerInside() ? cb.highlightedColor
                                         : cb.normalColor;
    }
    if (InputField* f = p.field) {
      // The field owns the text and copies it each frame, so a value written straight into the
      // text component does not last.
      if (Text* t = f->textComponent.get()) t->text = f->text;
      if (GameObject* ph = f->placeholder.get())
        if (ph->activeSelf() != f->text.empty()) ph->SetActive(f->text.empty());
    }
  }
}

void UiSystem::Frame() {
  const float dt = Time::unscaledDeltaTime();
  caretClock += dt;
  std::vector<UiNode> nodes;
  Build(nodes);
  // Whatever game code a pointer event calls may change the interface: the next event looks afresh.
  auto after = [&](bool called) {
    // Replaces the list in place, so each later event of this frame gets the new nodes through the
    // same variable.
    if (called) Build(nodes);
  };

  // Touches first; the mouse only when no finger is down (a touch screen also reports its touches as a mouse).
  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    const Touch t = Input::GetTouch(i);
    auto it = pointers.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began: {
        Pointer& ptr = pointers[t.fingerId];
        // A finger id that begins again while still down has lost its end: the old press is let go
        // without a click before the new one starts.
        if (ptr.down) after(Release(nodes, ptr, ptr.lastPosition, true));
        after(Press(nodes, ptr, t.position));
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (it != pointers.end() && it->second.down) after(Move(it->second, t.position));
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it != pointers.end()) {
          if (it->second.down) {
            const bool canceled = t.phase == TouchPhase::Canceled;
            // The final position goes to the drag target before the release, so a drag ends where
            // the finger left. A canceled touch skips this.
            if (!canceled) after(Move(it->second, t.position));
            after(Release(nodes, it->second, t.position, canceled));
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
      if (m.down) after(Release(nodes, m, m.lastPosition, true));
      after(Press(nodes, m, mp));
    } else if (m.down && Input::GetMouseButton(0)) {
      after(Move(m, mp));
    }
    // A separate test rather than an else, so a press and a release within the same frame still
    // make a click.
    if (m.down && Input::GetMouseButtonUp(0)) {
      after(Move(m, mp));
      after(Release(nodes, m, mp, false));
    } else if (m.down && !Input::GetMouseButton(0)) {
      after(Release(nodes, m, mp, true));  // the release was missed (it came while a finger was down)
    }
    const float wheel = Input::GetAxis("Mouse ScrollWheel") * 10.0f;
    if (wheel != 0) Wheel(nodes, mp, wheel);
  }
  // Runs after the pointer events so the highlight matches the interface they left behind. While a
  // finger is down, or when the mouse acts as a touch, `mouse` is false and no element is
  // highlighted.
  Hover(nodes, mp, mouse);
  Typing();

  for (const UiNode& n : nodes)
    if (!n.object->IsDestroyed())
      if (ScrollRect* sr = EnabledComponent<ScrollRect>(n.object)) ScrollStep(*sr, dt);
  // Comes last so that presses, hover and typing of this frame show in its colours and texts.
  Visuals(nodes);
}

// ---------------------------------------------------------------- toggle groups

std::vector<Toggle*> UiSystem::GroupMembers(const ToggleGroup& g) {
  std::vector<Toggle*> out;
  auto& list = g.toggles_;
  // Toggles that were destroyed or moved to another group are removed here, when the members are
  // asked for, so the list can hold stale entries between calls.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Handle<Toggle>& h) { return !h || h->group() != &g; }),
             list.end());
  for (auto& h : list) out.push_back(h.get());
  return out;
}

void UiSystem::JoinGroup(ToggleGroup& g, Toggle* t) {
  // Joining twice adds no second entry, so GroupMembers lists a toggle once.
  for (auto& h : g.toggles_)
    if (h.get() == t) return;
  g.toggles_.emplace_back(t);
}

// ---------------------------------------------------------------- painting

void UiSystem::Paint(Draw2D& d, bool overlay, bool pixelSpace) {
  std::vector<UiNode> nodes;
  Build(nodes);
  struct Painter {
    Draw2D& d;
    float caretClock;

    void DrawImage(const UiNode& n, Image& img) {
      // An image whose combined alpha is zero is skipped for drawing only; it can still take
      // presses.
      const Color c = Multiply(img.color, img.tint);
      if (c.a <= 0) return;
      Rect r = n.ScaledRect();
      if (img.preserveAspect && img.sprite)
        r = ui_detail::FitAspect(r, ui_detail::SpriteAspect(img.sprite.get()), n.rect->pivot);
      if (r.width <= 0 || r.height <= 0) return;
      const float degrees = n.Degrees();
      // The order matters: a filled image is drawn as a radial shape with or without a sprite, and
      // cornerRadius counts only for an image that is neither filled nor has a sprite.
      if (img.type == Image::Type::Filled) {
        if (img.fillAmount <= 0) return;
        d.RadialQuad(r, c, img.sprite ? img.sprite->texture().get() : nullptr, Mathf::Clamp01(img.fillAmount),
                     img.fillOrigin, img.fillClockwise, degrees, n.rect->pivot);
      } else if (img.sprite) {
        d.Quad(r, c, img.sprite->texture().get(), img.sprite->uv(), degrees, n.rect->pivot);
      } else if (img.cornerRadius > 0) {
        d.RoundedQuad(r, img.cornerRadius * n.Scale().y, c);
      } else {
        d.Quad(r, c, nullptr, {0, 0, 1, 1}, degrees, n.rect->pivot);
      }
    }

    static TextStyle StyleOf(const Text& t, float scale) {
      TextStyle st;
      // The scale goes into the font size, so text is drawn at its final pixel size: 14 at scale
      // 1.5 gives 21. The lower limit of 1 keeps tiny scales from rounding to zero.
      st.fontSizePx = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
      st.alignment = t.alignment;
      st.color = t.color;
      st.wrap = t.wrap;
      st.bold = t.bold;
      st.lineSpacing = t.lineSpacing;
      return st;
    }

    void DrawText(const UiNode& n, Text& t) {
      if (t.text.empty() || t.fontSize <= 0 || t.color.a <= 0) return;
      const Rect r = n.ScaledRect();
      if (r.width <= 0 || r.height <= 0) return;
      d.Text(t.text, r, StyleOf(t, n.Scale().y), n.Degrees());
    }

    // The blinking bar where the next letter goes.
    void DrawCaret(const std::vector<UiNode>& nodes, InputField& f) {
      Text* t = f.textComponent.get();
      // The bar shows in the first half of each second of caretClock and is hidden in the second
      // half.
      if (!t || !t->isActiveAndEnabled() || std::fmod(caretClock, 1.0f) >= 0.5f) return;
      // The text's own node is needed for its place and scale, as the field is usually another
      // object. A text outside the walked canvases gets no caret.
      const UiNode* tn = nullptr;
      for (const UiNode& n : nodes)
        if (n.object == t->gameObject()) tn = &n;
      if (!tn) return;
      const Rect r = tn->ScaledRect();
      const TextStyle st = StyleOf(*t, tn->Scale().y);
      const Vector2 m = d.MeasureText(t->text, st, st.wrap ? r.width : 0);
      // Relies on the alignment values running left, centre, right in each group of three. With a
      // rectangle at 100, 200 wide, and text 60 wide, the caret goes to 160, 230 or 300.
      const int col = static_cast<int>(t->alignment) % 3;
      const float x = col == 0 ? r.x + m.x : col == 1 ? r.x + (r.width + m.x) * 0.5f : r.xMax();
      const float h = st.fontSizePx * 1.1f;
      // The width is 8% of the font size but at least 2 pixels: size 20 gives 1.6 and is raised to
      // 2, size 50 gives 4.
      d.Quad({x + 1, r.y + (r.height - h) * 0.5f, std::max(2.0f, 0.08f * st.fontSizePx), h}, t->color);
    }
  };
  Painter painter{d, caretClock};
  // Closing a clip, or drawing a field's caret, waits for the end of that element's subtree.
  struct Pending {
    size_t end;
    InputField* caretOf;  // null: a clip to pop
  };
  std::vector<Pending> pending;
  bool draw = false;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Subtrees nest, so the entry that ends first is on top of the stack. An end equal to i means
    // the subtree has just finished, and its clip must close before node i is drawn.
    while (!pending.empty() && pending.back().end <= i) {
      if (pending.back().caretOf)
        painter.DrawCaret(nodes, *pending.back().caretOf);
      else
        d.PopClip();
      pending.pop_back();
    }
    const UiNode& n = nodes[i];
    if (auto* c = FastGet<Canvas>(n.object); c && ui_detail::IsRootCanvas(n.object))
      draw = c->renderMode == Canvas::RenderMode::Overlay ? overlay : pixelSpace;
    // `draw` is set at each root canvas and holds for the nodes after it, so a canvas of the other
    // mode is skipped whole and leaves no clip behind.
    if (!draw) continue;
    if (n.rect) {
      if (n.parts.image) painter.DrawImage(n, *n.parts.image);
      if (n.parts.text) painter.DrawText(n, *n.parts.text);
    }
    // Pushed before the element's own clip, so it is popped after it and the caret is not cut off
    // by that clip.
    if (n.parts.field && n.parts.field->isFocused()) pending.push_back({n.end, n.parts.field});
    if (n.clipsChildren) {
      d.PushClip(n.ScreenRect());
      pending.push_back({n.end, nullptr});
    }
  }
  // Subtrees that reach the end of the list have an end equal to nodes.size(), which i never
  // reaches in the loop, so they are closed here to keep PushClip and PopClip paired.
  while (!pending.empty()) {
    if (pending.back().caretOf)
      painter.DrawCaret(nodes, *pending.back().caretOf);
    else
      d.PopClip();
    pending.pop_back();
  }
}

// ---------------------------------------------------------------- the public face

std::vector<Canvas*> Ui::CanvasesInOrder() {
  // With no current world, or none with the toolkit installed, the result is an empty list; the
  // other functions here likewise return nothing or do nothing.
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
  // Both modes are drawn in a single pass in canvas order, the pixel-space ones first.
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
  // SortedCanvases reads both fields on each walk, so a later change to the mode or the order
  // takes effect with the next one.
  c->renderMode = mode;
  c->sortingOrder = sortingOrder;
  return go;
}

}  // namespace sb
