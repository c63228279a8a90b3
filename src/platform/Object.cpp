// Scene objects, transforms and components, and the lifecycle the world sends them.
#include "platform/Log.hpp"
#include "platform/WorldImpl.hpp"

#include <cxxabi.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace sb {

namespace {
// Callers here test the result for null and then skip the world's bookkeeping, so transforms and
// flags can still be changed on an object that has no world.
World::Impl* ImplOf(const GameObject* o) { return World::Impl::Of(o); }
}  // namespace

// ---- Transform ----

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

// Hands the parent's transform to the overload below, or null, which moves the object to the top
// level.
void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
  SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
}

// Moves the owner between child lists, or to and from the world's roots, then repairs the local
// pose and passes the new active state down. Setting the current parent again returns early, so
// sibling order stays as it was.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* np = parent ? parent->owner_ : nullptr;
  if (np == parent_) return;
  // IsChildOf counts a transform as its own child, so this refuses the object itself as well as
  // its descendants. A loop in the parent chain would make the walks in root, activeInHierarchy
  // and CollectTree endless.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogWarning("Cannot make \"" + owner_->name + "\" a child of its own child \"" + np->name + "\"");
    return;
  }
  // The world pose has to be read while parent_ is still the old one, because these getters
  // compute it through the parent chain.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();

  World::Impl* w = ImplOf(owner_);
  if (parent_) {
    auto& sib = parent_->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
  } else if (w) {
    w->RemoveRoot(owner_);
  }
  // From here the pose getters and setters work against the new parent, which is why the world
  // pose is put back only after this line.
  parent_ = np;
  if (parent_)
    parent_->transform_.children_.push_back(owner_);
  else if (w && !owner_->IsDestroyed())
    w->roots.push_back(owner_);

  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // Local scale is the old world scale divided by the new parent's, axis by axis: a world scale
    // of 2 under a parent of 4 becomes 0.5. Where the parent's axis is nearly zero the world value
    // is kept undivided, which avoids infinities.
    Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
  }
  if (w) {
    w->orderDirty = true;
    // Moved under an object already destroyed: it goes with its new parent at the end of the frame.
    if (parent_ && parent_->IsDestroyed() && !owner_->IsDestroyed()) w->MarkDestroyed(owner_);
    // The new ancestors may be inactive where the old ones were active, or the reverse, so the
    // moved tree gets its Awake, OnEnable or OnDisable now.
    w->ActiveChanged(owner_);
  }
}

// An index out of range gives null. Children already destroyed still count until they are taken
// out of the list.
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return &children_[static_cast<size_t>(index)]->transform_;
}

// Walks down one path segment per turn. For "Arm/Hand" the first turn looks for "Arm" among the
// direct children, strips "Arm/", and the second looks for "Hand" below it. Inactive children are
// found, destroyed ones are passed over.
Transform* Transform::Find(std::string_view childName) const {
  const Transform* t = this;
  while (t) {
    size_t slash = childName.find('/');
    std::string_view part = childName.substr(0, slash);
    const Transform* next = nullptr;
    // The first live child with the name is taken and the search does not come back to try a later
    // sibling: with two children called "Arm", only the first is searched for "Hand".
    for (auto* c : t->children_)
      if (!c->IsDestroyed() && c->name == part) {
        next = &c->transform_;
        break;
      }
    // Ends the search on a missing segment, with null, or on the last segment, with its match.
    if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
    childName.remove_prefix(slash + 1);
    t = next;
  }
  return nullptr;
}

// The position within the parent's children, or within the world's roots for a top-level object.
// An object found in neither list reports 0.
int Transform::GetSiblingIndex() const {
  const std::vector<GameObject*>* list = nullptr;
  if (parent_)
    list = &parent_->transform_.children_;
  else if (auto* w = ImplOf(owner_))
    list = &w->roots;
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), owner_);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// Takes the owner out and puts it back at the new place, so the index refers to the list without
// it. With three siblings the clamp allows 0 to 2, and 2 means the end.
void Transform::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = nullptr;
  if (parent_)
    list = &parent_->transform_.children_;
  else if (auto* w = ImplOf(owner_))
    list = &w->roots;
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), owner_);
  if (it == list->end()) return;
  list->erase(it);
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, owner_);
  // Sibling order has changed, so the flag is raised as it is for a change of parent.
  if (auto* w = ImplOf(owner_)) w->orderDirty = true;
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// The huge index relies on the clamp in SetSiblingIndex to become the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = &t->parent_->transform_;
  return t;
}

// True for the transform itself as well as for its ancestors; SetParent relies on that to refuse
// self-parenting.
bool Transform::IsChildOf(const Transform* other) const {
  if (!other) return false;
  for (const Transform* t = this; t; t = t->parent_ ? &t->parent_->transform_ : nullptr)
    if (t == other) return true;
  return false;
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; }
// Normalized because the rotation is later turned into a matrix and inverted as a unit quaternion;
// a different length would distort both.
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); }
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(Vector3 e) { localRotation_ = Quat::Euler(e); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; }

// Nothing is cached: the matrix is rebuilt through the whole parent chain on each call, so it
// cannot go stale, but its cost grows with depth. The product applies scale first, then rotation,
// then translation.
Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1), localScale_);
  return parent_ ? parent_->transform_.localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The local position is a point in the parent's space, so the parent's matrix is enough and the
// object's own rotation and scale play no part.
Vector3 Transform::position() const {
  return parent_ ? Vector3(parent_->transform_.localToWorldMatrix() * Vector4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? Vector3(parent_->transform_.worldToLocalMatrix() * Vector4(p, 1)) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->transform_.rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so local is the inverse of the parent's rotation times q.
// The second normalize keeps rounding error from building up over repeated calls.
void Transform::SetRotation(Quaternion q) {
  q = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform_.rotation()) * q) : q;
}

Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(Vector3 e) { SetRotation(Quat::Euler(e)); }

// Multiplies scales axis by axis and ignores rotation, so it is exact only while the axes of
// scaled ancestors line up. A scale of 2 under a parent of 3 gives 6.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->transform_.lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::right() const { return rotation() * kRight; }
Vector3 Transform::up() const { return rotation() * kUp; }
Vector3 Transform::forward() const { return rotation() * kForward; }

// The side of the multiplication picks the axes: q on the right turns about the object's own axes,
// q on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion q = Quat::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

// Swings the offset from the point by q and turns the object by the same q, so it keeps the same
// side towards the point. The distance to the point does not change.
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // A target at the object's own position gives no direction to look in, so the rotation is left
  // alone.
  if (glm::length(d) < 1e-7f) return;
  SetRotation(Quat::LookRotation(d, worldUp));
}

// In Self space the delta is turned by the rotation but not scaled, so a length of 1 moves the
// object one world unit whatever its scale.
void Transform::Translate(Vector3 delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

// Points go through the full matrix, with translation and scale. The two direction functions below
// use rotation alone, so they keep a vector's length.
Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1)); }
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

// ---- Layers ----

namespace Layers {
namespace {
// Entries past the sixth are null, and index 3 is an empty string. Both lookups test for null
// before using an entry.
constexpr const char* kNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}
int NameToLayer(std::string_view name) {
  // Without this check an empty name would match the empty entry and return 3 rather than -1.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (kNames[i] && name == kNames[i]) return i;
  return -1;
}
// Out-of-range and unnamed layers give an empty string, never null, so 5 gives "UI" while 9 and -1
// give "".
const char* LayerToName(int layer) { return layer >= 0 && layer < 32 && kNames[layer] ? kNames[layer] : ""; }
}  // namespace Layers

// ---- Component ----

namespace {
// name() and tag() return references, so a component without an owner needs a string that outlives
// the call.
const std::string& EmptyString() {
  static const std::string s;
  return s;
}
}  // namespace

// Needs an owner, so it must not be called before GameObject::Attach has set one; name() and tag()
// cope without.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_ ? owner_->name : EmptyString(); }
const std::string& Component::tag() const { return owner_ ? owner_->tag : EmptyString(); }
bool Component::CompareTag(std::string_view t) const { return owner_ && owner_->tag == t; }

// The flag changes at once, and RefreshEnabled then decides whether a callback is due. On an
// inactive object none is sent until the object becomes active.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (auto* w = ImplOf(owner_)) w->RefreshEnabled(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && owner_ && owner_->activeInHierarchy();
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}
GameObject::~GameObject() = default;

// One inactive ancestor makes the object inactive, whatever its own flag says. The chain is walked
// afresh each time, so no cached state has to be kept in step.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->transform_.parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// Changes this object's own flag only. Descendants keep theirs, and ActiveChanged works out what
// the change means for them.
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (auto* w = ImplOf(this)) w->ActiveChanged(this);
}

Component* GameObject::Attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  // The owner has to be set before the world's Attach runs, because that reads the owner's
  // destroyed and active state and may call Awake straight away.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (auto* w = ImplOf(this)) w->Attach(raw);
  return raw;
}

Component* GameObject::AddComponentCopy(const Component& prototype) { return Attach(prototype.Clone()); }

// Makes an empty, active object. The world's `all` list holds the owning pointer, while roots,
// child lists and the returned pointer are plain ones that stay valid until Sweep drops the
// object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  World* world = World::current();
  if (!world) throw std::logic_error("GameObject::Create needs a running world");
  auto& w = world->impl();
  auto obj = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->world_ = world;
  w.all.push_back(std::move(obj));
  w.orderDirty = true;
  if (parent) {
    // A new object has no components yet: placing it needs none of SetParent's bookkeeping.
    raw->transform_.parent_ = parent->gameObject();
    parent->children_.push_back(raw);
    if (parent->gameObject()->IsDestroyed()) w.MarkDestroyed(raw);  // it goes with its parent
  } else {
    w.roots.push_back(raw);
  }
  return raw;
}

// A linear search in creation order, so the oldest live match wins. Inactive objects are not
// found, and without a running world the answer is null.
GameObject* GameObject::Find(std::string_view n) {
  World* world = World::current();
  if (!world) return nullptr;
  for (auto& o : world->impl().all)
    if (!o->IsDestroyed() && o->name == n && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  World* world = World::current();
  if (!world) return nullptr;
  for (auto& o : world->impl().all)
    if (!o->IsDestroyed() && o->tag == t && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  World* world = World::current();
  if (!world) return out;
  for (auto& o : world->impl().all)
    if (!o->IsDestroyed() && o->tag == t && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// ---- the lifecycle, run by the world ----

void World::Impl::RemoveRoot(GameObject* o) {
  auto it = std::find(roots.begin(), roots.end(), o);
  if (it != roots.end()) roots.erase(it);
}

void World::Impl::Attach(Component* c) {
  // A component put on a destroyed object goes with it.
  if (c->owner_->IsDestroyed()) c->destroyed_ = true;
  // These lists hold raw pointers sorted by what the component can do. Sweep has to clear
  // destroyed components out of them before the memory is released.
  if (c->WantsUpdate()) updaters.push_back(c);
  if (auto* bc = dynamic_cast<BoxCollider*>(c)) colliders.push_back(bc);
  if (auto* cam = dynamic_cast<Camera*>(c)) cameras.push_back(cam);
  AwakeIfReady(c);
}

// Runs Awake at most once, and holds it back while the object is inactive or a deferral is open.
// ActiveChanged and EndDefer call this again when those conditions may have lifted.
void World::Impl::AwakeIfReady(Component* c) {
  if (deferDepth > 0 || c->awoken_ || c->IsDestroyed() || !c->owner_->activeInHierarchy()) return;
  // Set before the call so that a callback which changes the active state cannot start a second
  // Awake.
  c->awoken_ = true;
  Guarded(c, [c] { c->Awake(); });
  RefreshEnabled(c);
}

// Compares what the component's state should be with the last callback sent, and sends one only on
// a difference. OnEnable and OnDisable therefore alternate, and repeated calls do no harm.
void World::Impl::RefreshEnabled(Component* c) {
  bool should = c->awoken_ && c->enabled_ && !c->IsDestroyed() && c->owner_ && c->owner_->activeInHierarchy();
  if (should && !c->enableSent_) {
    c->enableSent_ = true;
    // The two flags keep a component that is switched off and on again from being queued twice. It
    // joins the queue before OnEnable runs.
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStart.push_back(c);
    }
    Guarded(c, [c] { c->OnEnable(); });
  } else if (!should && c->enableSent_) {
    c->enableSent_ = false;
    Guarded(c, [c] { c->OnDisable(); });
  }
}

namespace {
// Lists parents before their children. The copy also lets callers run callbacks that add or move
// children without disturbing the walk.
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto* ch : o->transform().children()) CollectTree(ch, out);
}
}  // namespace

void World::Impl::ActiveChanged(GameObject* root) {
  // While a scene is built, new components wait for the Awake pass (AwakeIfReady holds them back),
  // but components already awake still get their OnEnable / OnDisable.
  std::vector<GameObject*> tree;
  // The tree is fixed here; objects that a callback parents below it later are not visited by this
  // pass.
  CollectTree(root, tree);
  bool anyInactive = false;
  for (GameObject* o : tree) {
    if (o->IsDestroyed()) continue;
    bool active = o->activeInHierarchy();
    anyInactive |= !active;
    // Walk by index: a callback may add components to this object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (active && !c->awoken_)
        AwakeIfReady(c);
      else
        RefreshEnabled(c);
    }
  }
  if (anyInactive && !routines.empty()) StopOrphanedRoutines();
}

// Only sets flags, over the whole tree and its components. Callbacks wait for Sweep or DestroyNow,
// and the memory stays until Sweep, so pointers to these objects can still be read this frame.
void World::Impl::MarkDestroyed(GameObject* obj) {
  std::vector<GameObject*> tree;
  CollectTree(obj, tree);
  for (GameObject* o : tree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  orderDirty = true;
  sweepNeeded = true;
  // Its routines read as ended from now on (RoutineHandle looks at the owner); the scheduler drops
  // them before the memory goes.
}

// The object lives on, so the component is listed by itself; Sweep finds whole destroyed trees by
// their tops and would miss it.
void World::Impl::MarkDestroyed(Component* c) {
  if (c->IsDestroyed()) return;
  c->destroyed_ = true;
  destroyedComponents.push_back(c);
  sweepNeeded = true;
}

// OnDisable and OnDestroy for one destroyed component, once.
void World::Impl::NotifyDestroyed(Component* c) {
  if (c->destroyNotified_) return;
  c->destroyNotified_ = true;
  if (c->enableSent_) {
    c->enableSent_ = false;
    Guarded(c, [c] { c->OnDisable(); });
  }
  if (c->awoken_) Guarded(c, [c] { c->OnDestroy(); });
}

// Children first, as a tree is taken down from its leaves.
void World::Impl::NotifyTree(GameObject* o) {
  // A copy of the list, since a callback may change the children during the walk.
  auto children = o->transform().children();
  for (auto* ch : children)
    if (ch->IsDestroyed()) NotifyTree(ch);
  for (size_t i = 0; i < o->components().size(); ++i) NotifyDestroyed(o->components()[i].get());
}

namespace {
// Picks one object per destroyed tree, so that NotifyTree starts at the top and reaches the rest
// by recursion. An object detached by DestroyNow has no parent and counts as a top.
bool TopOfDestroyedTree(const GameObject* o) {
  Transform* p = o->transform().parent();
  return o->IsDestroyed() && (!p || !p->gameObject()->IsDestroyed());
}
}  // namespace

// Sends the outstanding callbacks first, then removes raw pointers from the world's lists, and
// releases memory last. Moving a release earlier would leave the later filters reading freed
// components or objects.
void World::Impl::Sweep() {
  if (!sweepNeeded) return;
  // Callbacks may destroy more; go round until nothing new is destroyed.
  std::vector<GameObject*> tops;
  // The flag is cleared before the callbacks so that a new destruction raises it again. The limit
  // of 16 keeps callbacks that go on destroying things from holding the frame forever.
  for (int round = 0; sweepNeeded && round < 16; ++round) {
    sweepNeeded = false;
    tops.clear();
    for (auto& o : all)
      if (TopOfDestroyedTree(o.get())) tops.push_back(o.get());
    for (GameObject* o : tops) NotifyTree(o);
    // Walked by index because a callback can destroy another component and so append to this list.
    for (size_t i = 0; i < destroyedComponents.size(); ++i) NotifyDestroyed(destroyedComponents[i]);
  }
  // No routine may outlive its component's memory.
  StopOrphanedRoutines();
  std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished && !s->running; });

  auto gone = [](const Component* c) { return c->IsDestroyed(); };
  std::erase_if(updaters, gone);
  std::erase_if(pendingStart, gone);
  std::erase_if(colliders, gone);
  std::erase_if(cameras, gone);
  for (Component* c : destroyedComponents) {
    GameObject* owner = c->gameObject();
    if (!owner || owner->IsDestroyed()) continue;  // goes with its object
    auto& list = owner->components_;
    // Drops the object's own pointer to the component, which the lists above no longer mention.
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
  }
  destroyedComponents.clear();

  // Out of the live parents' child lists, each list filtered once.
  std::vector<GameObject*> parents;
  // Only tops need detaching, as the objects below them leave together with their parents. Parents
  // are gathered first and made unique, so that one which loses many children is filtered once.
  for (auto& o : all) {
    if (!TopOfDestroyedTree(o.get())) continue;
    if (GameObject* p = o->transform_.parent_) {
      parents.push_back(p);
      o->transform_.parent_ = nullptr;
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  auto destroyedObj = [](const GameObject* g) { return g->IsDestroyed(); };
  for (GameObject* p : parents) std::erase_if(p->transform_.children_, destroyedObj);
  std::erase_if(roots, destroyedObj);
  std::erase_if(all, [](const std::shared_ptr<GameObject>& o) { return o->IsDestroyed(); });
  orderDirty = true;
}

// Deferrals nest, and only the outermost records where new objects begin. With 10 objects present
// and three then created, EndDefer wakes indices 10 to 12.
void World::Impl::BeginDefer() {
  if (deferDepth++ == 0) deferStart = all.size();
}

void World::Impl::EndDefer() {
  if (--deferDepth > 0) return;
  // Awake (and OnEnable) on everything made meanwhile, in creation order, now that it all stands.
  size_t end = all.size();
  // Objects created by these Awakes lie past `end` and need no visit: the depth is zero again, so
  // their components wake as they are attached. The second bound guards against the list
  // shrinking.
  for (size_t i = deferStart; i < end && i < all.size(); ++i) {
    GameObject* o = all[i].get();
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) AwakeIfReady(o->components_[k].get());
  }
}

// ---- templates, destroying ----

namespace {
// Copies name, tag, layer, local pose, components and live children, depth first. Needs an open
// deferral, or components would wake before their children exist.
GameObject* CopyTree(const GameObject* src, Transform* parent) {
  GameObject* o = GameObject::Create(src->name, parent);
  o->tag = src->tag;
  o->layer = src->layer;
  o->transform().SetLocalPosition(src->transform().localPosition());
  o->transform().SetLocalRotation(src->transform().localRotation());
  o->transform().SetLocalScale(src->transform().localScale());
  for (auto& c : src->components())
    if (!c->IsDestroyed()) o->AddComponentCopy(*c);
  for (auto* ch : src->transform().children())
    if (!ch->IsDestroyed()) CopyTree(ch, &o->transform());
  // Set last, because Create makes objects active. Awake is held back by the deferral, so an
  // inactive template's components do not wake in the meantime.
  o->SetActive(src->activeSelf());
  return o;
}

// Copies the tree with Awake held back; `place` puts the copy where it belongs before the Awakes run.
template <class F>
GameObject* InstantiateWith(const GameObject* original, F&& place) {
  World* world = World::current();
  if (!world || !original || original->IsDestroyed()) {
    Debug::LogWarning(!original || original->IsDestroyed() ? "Instantiate: the template is missing or destroyed"
                                                           : "Instantiate needs a running world");
    return nullptr;
  }
  auto& w = world->impl();
  w.BeginDefer();
  GameObject* copy = nullptr;
  try {
    // Copied to the top level first, even when a parent was given. If that parent lies inside the
    // template, the copy cannot turn up in the child lists still being walked.
    copy = CopyTree(original, nullptr);
    copy->name = original->name + "(Clone)";
    place(copy);
  } catch (...) {
    // The depth has to come down on failure too; otherwise no later component in this world would
    // get its Awake.
    w.EndDefer();
    throw;
  }
  w.EndDefer();
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original) {
  // The copy stays at the top level, so the template's world position and rotation are given to
  // it, while its scale remains the template's local one.
  return InstantiateWith(original, [original](GameObject* copy) {
    copy->transform().SetPosition(original->transform().position());
    copy->transform().SetRotation(original->transform().rotation());
  });
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return InstantiateWith(original, [&](GameObject* copy) {
    // The copy is first given the template's world pose at the top level, and SetParent then
    // preserves it. Otherwise the copied local values are simply read against the new parent.
    if (worldPositionStays) {
      copy->transform().SetPosition(original->transform().position());
      copy->transform().SetRotation(original->transform().rotation());
      copy->transform().SetLocalScale(original->transform().lossyScale());
    }
    if (parent) copy->transform().SetParent(parent, worldPositionStays);
  });
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateWith(original, [&](GameObject* copy) {
    // Parented first, so that the position and rotation given are taken as world values under that
    // parent.
    if (parent) copy->transform().SetParent(parent, false);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
  });
}

void Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->IsDestroyed()) return;
  auto* w = ImplOf(obj);
  if (!w) return;
  if (delaySeconds > 0) {
    // Holds a shared pointer until the due time, so the entry stays valid if the object is
    // destroyed sooner. At time 12.5 a delay of 2 falls due at 14.5.
    w->delayed.push_back({std::static_pointer_cast<Object>(obj->shared_from_this()), w->time + delaySeconds});
    return;
  }
  w->MarkDestroyed(obj);
}

void Destroy(Component* c, float delaySeconds) {
  if (!c || c->IsDestroyed()) return;
  auto* w = ImplOf(c->gameObject());
  if (!w) return;
  if (delaySeconds > 0) {
    w->delayed.push_back({c->shared_from_this(), w->time + delaySeconds});
    return;
  }
  w->MarkDestroyed(c);
}

// Sends the callbacks at once instead of waiting for Sweep. Detaching comes after them, so they
// still see the object under its parent.
void World::Impl::DestroyNow(GameObject* obj) {
  if (!obj->IsDestroyed()) MarkDestroyed(obj);
  NotifyTree(obj);
  // Out of its parent's children now; its memory goes at the end of the frame.
  if (GameObject* p = obj->transform_.parent_) {
    auto& sib = p->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->transform_.parent_ = nullptr;
  }
  RemoveRoot(obj);
}

void DestroyImmediate(GameObject* obj) {
  if (auto* w = ImplOf(obj)) w->DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
  // The root is passed on, so naming a child stands for the whole tree it belongs to.
  if (obj) World::Impl::MakePersistent(obj->transform().root()->gameObject());
}

namespace detail {
// Falls back to the mangled name if demangling fails. The returned buffer comes from malloc, hence
// free, which also accepts null.
std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && d) ? d : mangled;
  std::free(d);
  // The game's own name of the type, without its namespace.
  if (s.find('<') == std::string::npos) {
    // "sb::Camera" becomes "Camera". Names with template arguments are left whole, because the
    // last "::" could lie inside the angle brackets.
    size_t p = s.rfind("::");
    if (p != std::string::npos) s = s.substr(p + 2);
  }
  return s;
}
}  // namespace detail

}  // namespace sb
