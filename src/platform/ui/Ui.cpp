// Interface elements: rectangle layout, selectables, sliders, toggles, the input field and scroll areas.
// The frame's event handling and painting are in UiSystem.cpp.
#include "platform/ui/Ui.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/World.hpp"
#include "platform/ui/UiInternal.hpp"

namespace sb {

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
  GameObject* go = gameObject();
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) rt = go->AddComponent<RectTransform>();
  go->layer = Layers::UI;
  rt->Sync();  // over the screen at once, so its elements' world positions are screen points from the start
  if (World* w = World::current()) {
    Ui::Install(*w);
    if (UiSystem* ui = UiSystem::Of(*w)) ui->canvases.emplace_back(this);
  }
}

// ---------------------------------------------------------------- copies of templates

namespace ui_detail {
namespace {
// Child indices (counting live children) from `root` down to `target`; false when it is not in root's tree.
bool PathTo(const GameObject* root, const GameObject* target, std::vector<int>& path) {
  path.clear();
  for (const GameObject* o = target; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    if (o == root) {
      std::reverse(path.begin(), path.end());
      return true;
    }
    const Transform* parent = o->transform().parent();
    if (!parent) return false;
    int index = 0;
    for (const GameObject* sibling : parent->children()) {
      if (sibling == o) break;
      if (!sibling->IsDestroyed()) ++index;
    }
    path.push_back(index);
  }
  return false;
}

GameObject* Follow(GameObject* root, const std::vector<int>& path) {
  GameObject* o = root;
  for (int index : path) {
    GameObject* next = nullptr;
    int live = 0;
    for (GameObject* child : o->transform().children())
      if (!child->IsDestroyed() && live++ == index) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    o = next;
  }
  return o;
}

template <class T>
GameObject* ObjectOf(Handle<T>& h) {
  if constexpr (std::is_same_v<T, GameObject>)
    return h.get();
  else
    return h ? h->gameObject() : nullptr;
}

template <class T>
void Point(Handle<T>& h, GameObject* obj) {
  if constexpr (std::is_same_v<T, GameObject>)
    h.Reset(obj);
  else
    h.Reset(obj ? obj->GetComponent<T>() : nullptr);
}

struct Collect : UiPartsOwner::PartVisitor {
  std::vector<GameObject*> targets;
  void operator()(Handle<Image>& h) override { targets.push_back(ObjectOf(h)); }
  void operator()(Handle<Text>& h) override { targets.push_back(ObjectOf(h)); }
  void operator()(Handle<RectTransform>& h) override { targets.push_back(ObjectOf(h)); }
  void operator()(Handle<GameObject>& h) override { targets.push_back(ObjectOf(h)); }
};

struct Repoint : UiPartsOwner::PartVisitor {
  const std::vector<GameObject*>& targets;
  GameObject* originalRoot;
  GameObject* copyRoot;
  size_t i = 0;
  Repoint(const std::vector<GameObject*>& t, GameObject* o, GameObject* c) : targets(t), originalRoot(o), copyRoot(c) {}
  template <class T>
  void Visit(Handle<T>& h) {
    GameObject* target = i < targets.size() ? targets[i] : nullptr;
    ++i;
    std::vector<int> path;
    if (target && PathTo(originalRoot, target, path)) Point(h, Follow(copyRoot, path));
  }
  void operator()(Handle<Image>& h) override { Visit(h); }
  void operator()(Handle<Text>& h) override { Visit(h); }
  void operator()(Handle<RectTransform>& h) override { Visit(h); }
  void operator()(Handle<GameObject>& h) override { Visit(h); }
};
}  // namespace

void RepointCopiedParts(Component& copy, UiPartsOwner& copyParts, Component& original) {
  auto* originalParts = dynamic_cast<UiPartsOwner*>(&original);
  if (!originalParts || !copy.gameObject() || !original.gameObject()) return;
  Collect collect;
  originalParts->VisitParts(collect);
  Repoint repoint(collect.targets, original.gameObject(), copy.gameObject());
  copyParts.VisitParts(repoint);
}
}  // namespace ui_detail

// ---------------------------------------------------------------- RectTransform

namespace ui_detail {

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

bool IsRootCanvas(const GameObject* go) {
  if (!go || !FastGet<Canvas>(go)) return false;
  for (Transform* p = go->transform().parent(); p; p = p->parent())
    if (FastGet<Canvas>(p->gameObject())) return false;
  return true;
}

Rect ScreenBounds(const Matrix4& m, Vector2 lo, Vector2 hi) {
  const Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector2& c : corners) {
    const Vector4 w = m * Vector4(c.x, c.y, 0, 1);
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect FitAspect(Rect r, float aspect, Vector2 pivot) {
  if (aspect <= 0 || r.height <= 0 || r.width <= 0) return r;
  const float have = r.width / r.height;
  if (have > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else if (have < aspect) {
    const float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

bool SolveLocal(const Matrix4& m, Vector2 screen, Vector2& local) {
  // The element's plane is spanned by its local x and y axes; an orthographic look along z meets it where
  // origin + u * X + v * Y has the screen point's x and y.
  const float ax = m[0].x, ay = m[0].y, bx = m[1].x, by = m[1].y;
  const float det = ax * by - bx * ay;
  if (std::fabs(det) < 1e-9f) return false;
  const float px = screen.x - m[3].x, py = screen.y - m[3].y;
  local.x = (px * by - bx * py) / det;
  local.y = (ax * py - px * ay) / det;
  return true;
}

}  // namespace ui_detail

using ui_detail::IsRootCanvas;
using ui_detail::ScreenSize;

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* go = gameObject();
  if (!go || IsRootCanvas(go)) return nullptr;
  Transform* p = go->transform().parent();
  return p ? FastGet<RectTransform>(p->gameObject()) : nullptr;
}

Vector2 RectTransform::size() const {
  if (IsRootCanvas(gameObject())) return ScreenSize();
  RectTransform* parent = parentRectTransform();
  const Vector2 parentSize = parent ? parent->size() : Vector2(0, 0);
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vector2 s) {
  RectTransform* parent = parentRectTransform();
  const Vector2 parentSize = parent ? parent->size() : Vector2(0, 0);
  sizeDelta = s - (anchorMax - anchorMin) * parentSize;
}

Vector2 RectTransform::anchorReference(Vector2 parentSize, Vector2 parentPivot) const {
  const Vector2 parentMin = -parentPivot * parentSize;
  const Vector2 lo = parentMin + anchorMin * parentSize;
  const Vector2 hi = parentMin + anchorMax * parentSize;
  return lo + (hi - lo) * pivot;
}

void RectTransform::Sync() const {
  GameObject* go = gameObject();
  if (!go) return;
  if (IsRootCanvas(go)) return SyncIn(ScreenSize(), {0.5f, 0.5f}, true);
  RectTransform* parent = parentRectTransform();
  SyncIn(parent ? parent->size() : Vector2(0, 0), parent ? parent->pivot : Vector2(0.5f, 0.5f), false);
}

void RectTransform::SyncIn(Vector2 parentSize, Vector2 parentPivot, bool root) const {
  GameObject* go = gameObject();
  if (!go) return;
  Transform& t = go->transform();
  if (root) {
    // A canvas covers the screen: its pivot sits at the screen's centre, so world positions are screen points.
    const Vector3 want{parentSize.x * 0.5f, parentSize.y * 0.5f, 0.0f};
    if (t.position() != want) t.SetPosition(want);
    anchoredPosition_ = {0, 0};
    lastLocal_ = {t.localPosition().x, t.localPosition().y};
    return;
  }
  const Vector2 ref = anchorReference(parentSize, parentPivot);
  const Vector3 lp = t.localPosition();
  const Vector2 cur{lp.x, lp.y};
  if (cur != lastLocal_) anchoredPosition_ = cur - ref;  // the transform was moved: the move is kept
  const Vector2 want = ref + anchoredPosition_;
  if (want != cur) t.SetLocalPosition({want.x, want.y, lp.z});
  lastLocal_ = {t.localPosition().x, t.localPosition().y};
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Sync();
  anchoredPosition_ = p;
  lastLocal_ = {std::nanf(""), 0};  // force the write below even if the numbers happen to agree
  GameObject* go = gameObject();
  if (!go || IsRootCanvas(go)) return Sync();
  RectTransform* parent = parentRectTransform();
  const Vector2 ref = anchorReference(parent ? parent->size() : Vector2(0, 0), parent ? parent->pivot : Vector2(0.5f));
  const Vector3 lp = go->transform().localPosition();
  const Vector2 want = ref + p;
  go->transform().SetLocalPosition({want.x, want.y, lp.z});
  lastLocal_ = {go->transform().localPosition().x, go->transform().localPosition().y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (Vector2(1, 1) - pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  SetAnchoredPosition(anchoredPosition() + offset * (Vector2(1, 1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  SetAnchoredPosition(anchoredPosition() + offset * pivot);
}

void RectTransform::Stretch(Vector2 offsetMinValue, Vector2 offsetMaxValue, Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
  sizeDelta = offsetMaxValue - offsetMinValue;
  SetAnchoredPosition(offsetMinValue + sizeDelta * pivot);
}

namespace {
// Every rectangle from the canvas down to `rt` in step, so that the world matrix is current.
void SyncChain(const RectTransform* rt) {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = rt; r; r = r->parentRectTransform()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}
}  // namespace

Rect RectTransform::GetScreenRect() const {
  SyncChain(this);
  const Matrix4 m = transform().localToWorldMatrix();
  const Rect r = rect();
  return ui_detail::ScreenBounds(m, {r.x, r.y}, {r.xMax(), r.yMax()});
}

Vector2 RectTransform::screenCenter() const {
  const Rect r = GetScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Vector2 RectTransform::screenScale() const {
  SyncChain(this);
  const Matrix4 m = transform().localToWorldMatrix();
  return {glm::length(Vector2(m[0].x, m[0].y)), glm::length(Vector2(m[1].x, m[1].y))};
}

float RectTransform::screenRotation() const {
  SyncChain(this);
  const Matrix4 m = transform().localToWorldMatrix();
  return std::atan2(m[0].y, m[0].x) * Mathf::Rad2Deg;
}

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
  SyncChain(this);
  Vector2 fromPivot;
  if (!ui_detail::SolveLocal(transform().localToWorldMatrix(), screenPoint, fromPivot)) return false;
  const Rect r = rect();
  local = fromPivot - Vector2(r.x, r.y);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  Vector2 local;
  if (!ScreenToLocal(p, local)) return false;
  const Vector2 s = size();
  return local.x >= 0 && local.y >= 0 && local.x < s.x && local.y < s.y;
}

// ---------------------------------------------------------------- Image

Rect Image::DrawRect() const {
  auto* rt = FastGet<RectTransform>(gameObject());
  if (!rt) return {};
  const Vector2 sz = rt->size() * rt->screenScale();
  const Vector3 p = transform().position();
  const Rect r{p.x - rt->pivot.x * sz.x, p.y - rt->pivot.y * sz.y, sz.x, sz.y};
  return preserveAspect && sprite ? ui_detail::FitAspect(r, ui_detail::SpriteAspect(sprite.get()), rt->pivot) : r;
}

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
  const Component& c = selectableComponent();
  return interactable && c.isActiveAndEnabled();
}

Image* Selectable::target() const {
  if (Image* img = targetGraphic.get()) return img;
  return FastGet<Image>(selectableComponent().gameObject());
}

// ---------------------------------------------------------------- Slider

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { Set(min_ + (max_ - min_) * Mathf::Clamp01(t), true); }

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) v = min_;
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Mathf::Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) ui_detail::Guarded(*this, [&] { onValueChanged.Invoke(value_); });
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  auto place = [&](RectTransform* r, bool fill) {
    if (!r) return;
    switch (direction) {
      case Direction::LeftToRight:
        r->anchorMin = {fill ? 0.0f : t, 0};
        r->anchorMax = {t, 1};
        break;
      case Direction::RightToLeft:
        r->anchorMin = {1 - t, 0};
        r->anchorMax = {fill ? 1.0f : 1 - t, 1};
        break;
      case Direction::BottomToTop:
        r->anchorMin = {0, fill ? 0.0f : t};
        r->anchorMax = {1, t};
        break;
      case Direction::TopToBottom:
        r->anchorMin = {0, 1 - t};
        r->anchorMax = {1, fill ? 1.0f : 1 - t};
        break;
    }
  };
  place(fillRect.get(), true);
  place(handleRect.get(), false);
}

// ---------------------------------------------------------------- Toggle and ToggleGroup

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& go : UiSystem::GroupMembers(*this))
    if (go->isOn()) out.push_back(go);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  for (Toggle* t : UiSystem::GroupMembers(*this)) t->Set(false, sendCallback);
}

void Toggle::SetGroup(ToggleGroup* g) {
  group_.Reset(g);
  if (g) UiSystem::JoinGroup(*g, this);
  if (g && isOn_)  // a group holds at most one toggle that is on: this one stays on
    for (Toggle* other : UiSystem::GroupMembers(*g))
      if (other != this && other->isOn_) other->Set(false, true);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) UiSystem::JoinGroup(*g, this);
}

void Toggle::Start() {
  if (Image* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (Image* g = graphic.get()) g->SetEnabled(on);
  if (on)
    if (ToggleGroup* g = group_.get())
      for (Toggle* other : UiSystem::GroupMembers(*g))
        if (other != this && other->isOn_) other->Set(false, notify);
  if (notify) ui_detail::Guarded(*this, [&] { onValueChanged.Invoke(isOn_); });
}

// ---------------------------------------------------------------- InputField

void InputField::SetText(const std::string& t) {
  std::string clean = ui_detail::CleanTypedText(t);
  if (characterLimit > 0) clean = ui_detail::Utf8Prefix(clean, characterLimit);
  if (clean == text) return;
  text = std::move(clean);
  ui_detail::Guarded(*this, [&] { onValueChanged.Invoke(text); });
}

void InputField::ActivateInputField() {
  if (focused_) return;
  UiSystem* ui = UiSystem::Current();
  if (ui && ui->focused && ui->focused.get() != this) ui->focused->DeactivateInputField();  // only one field edits
  focused_ = true;
  if (ui) ui->focused.Reset(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (UiSystem* ui = UiSystem::Current())
    if (ui->focused.get() == this) ui->focused.Reset();
  ui_detail::Guarded(*this, [&] { onEndEdit.Invoke(text); });
}

void InputField::OnDisable() { DeactivateInputField(); }

// ---------------------------------------------------------------- ScrollRect

namespace {
Rect Bounds(const Vector2* pts, int n) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    x1 = std::max(x1, pts[i].x);
    y1 = std::max(y1, pts[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

const RectTransform* ViewportOf(const ScrollRect& s) {
  if (RectTransform* v = s.viewport.get()) return v;
  return s.GetComponent<RectTransform>();
}
}  // namespace

Rect ScrollRect::ContentRect() const {
  RectTransform* c = content.get();
  if (!c) return {};
  c->Sync();
  const Rect r = c->rect();
  const Vector3 lp = c->transform().localPosition();
  const Vector3 ls = c->transform().localScale();
  const Vector2 pts[2] = {{lp.x + r.x * ls.x, lp.y + r.y * ls.y}, {lp.x + r.xMax() * ls.x, lp.y + r.yMax() * ls.y}};
  return Bounds(pts, 2);
}

Rect ScrollRect::ViewRect() const {
  const RectTransform* v = ViewportOf(*this);
  RectTransform* c = content.get();
  if (!v || !c) return {};
  const Rect r = v->rect();
  const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  Vector2 pts[4];
  Transform* space = c->transform().parent();
  for (int i = 0; i < 4; ++i) {
    const Vector3 world = v->transform().TransformPoint({corners[i].x, corners[i].y, 0});
    const Vector3 local = space ? space->InverseTransformPoint(world) : world;
    pts[i] = {local.x, local.y};
  }
  return Bounds(pts, 4);
}

namespace {
// How far the content, moved by `delta`, would have to move back to sit within the view.
Vector2 OffsetFor(const ScrollRect& s, Vector2 delta) {
  Vector2 offset{0, 0};
  if (s.movementType == ScrollRect::MovementType::Unrestricted || !s.content) return offset;
  const Rect c = s.ContentRect(), v = s.ViewRect();
  const Vector2 pivot = s.content->pivot;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !s.horizontal : !s.vertical) continue;
    float cmin = (a == 0 ? c.x : c.y) + delta[a];
    float cmax = (a == 0 ? c.xMax() : c.yMax()) + delta[a];
    const float vmin = a == 0 ? v.x : v.y, vmax = a == 0 ? v.xMax() : v.yMax();
    // Content smaller than the view rests at its pivot's side, as if it were as large as the view.
    const float excess = (vmax - vmin) - (cmax - cmin);
    if (excess > 0) {
      cmin -= excess * pivot[a];
      cmax += excess * (1 - pivot[a]);
    }
    if (cmin - vmin > 0.001f)
      offset[a] = vmin - cmin;
    else if (vmax - cmax > 0.001f)
      offset[a] = vmax - cmax;
  }
  return offset;
}
}  // namespace

Vector2 ScrollRect::BoundsOffset() const { return OffsetFor(*this, {0, 0}); }

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out{0, 0};
  if (!content) return out;
  const Rect c = ContentRect(), v = ViewRect();
  for (int a = 0; a < 2; ++a) {
    const float csize = a == 0 ? c.width : c.height, vsize = a == 0 ? v.width : v.height;
    const float cmin = a == 0 ? c.x : c.y, vmin = a == 0 ? v.x : v.y;
    if (csize - vsize <= 0.001f)
      out[a] = vmin > cmin + 0.001f ? 1.0f : 0.0f;
    else
      out[a] = (vmin - cmin) / (csize - vsize);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetHorizontalNormalizedPosition(p.x);
  SetVerticalNormalizedPosition(p.y);
}

namespace {
void SetAxis(ScrollRect& s, int a, float t) {
  RectTransform* c = s.content.get();
  if (!c) return;
  const Rect cr = s.ContentRect(), vr = s.ViewRect();
  const float csize = a == 0 ? cr.width : cr.height, vsize = a == 0 ? vr.width : vr.height;
  const float cmin = a == 0 ? cr.x : cr.y, vmin = a == 0 ? vr.x : vr.y;
  const float wantMin = vmin - Mathf::Clamp01(t) * (csize - vsize);
  Vector2 ap = c->anchoredPosition();
  ap[a] += wantMin - cmin;
  c->SetAnchoredPosition(ap);
  s.velocity[a] = 0;
}
}  // namespace

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(*this, 0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(*this, 1, v); }

void ScrollRect::Move(Vector2 delta) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 ap = c->anchoredPosition() + delta;
  if (movementType == MovementType::Clamped) ap += OffsetFor(*this, ap - c->anchoredPosition());
  c->SetAnchoredPosition(ap);
}

namespace {
// A critically damped spring towards `target` (the elastic return of a scroll area).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

void ScrollRect::DragTo(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  const Vector2 offset = OffsetFor(*this, position - now);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Pulled beyond its end, the content follows less and less, like a rubber band.
    const Rect view = ViewRect();
    const float viewSize[2] = {view.width, view.height};
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0 && viewSize[a] > 0) {
        const float over = offset[a];
        const float rubber = (1 - 1 / (std::fabs(over) * 0.55f / viewSize[a] + 1)) * viewSize[a];
        position[a] -= over > 0 ? rubber : -rubber;
      }
  }
  c->SetAnchoredPosition(position);
}

void ScrollRect::Step(float dt) {
  RectTransform* c = content.get();
  if (!c || dt <= 0) return;
  const Vector2 before = normalizedPosition();
  const Vector2 offset = BoundsOffset();
  if (!dragging_ && (offset != Vector2(0, 0) || velocity != Vector2(0, 0))) {
    Vector2 ap = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (a == 0 ? !horizontal : !vertical) {
        velocity[a] = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        ap[a] = SmoothDamp(ap[a], ap[a] + offset[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        ap[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vector2 back = OffsetFor(*this, ap - c->anchoredPosition());
      ap += back;
      for (int a = 0; a < 2; ++a)
        if (back[a] != 0) velocity[a] = 0;
    }
    c->SetAnchoredPosition(ap);
  }
  if (dragging_ && inertia) {
    const Vector2 now = c->anchoredPosition();
    const Vector2 v = (now - prevPosition_) / dt;
    velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
  }
  prevPosition_ = c->anchoredPosition();  // last frame's position, for the drag velocity
  const Vector2 after = normalizedPosition();
  if (after != before) ui_detail::Guarded(*this, [&] { onValueChanged.Invoke(after); });
}

}  // namespace sb
