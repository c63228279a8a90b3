// Scene objects, their transforms and components, and safe handles to them.
//
// Every scene object and every component derives from Object. Destroying one marks it at once (it reads as
// gone from then on) and frees it at the end of the frame. A Handle<T> reads null once its target is gone.
#pragma once

#include "Math.hpp"
#include "Routine.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sb {

class GameObject;
class Component;
class Transform;
class World;

// Base of everything that can be destroyed.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // True once Destroy has been called on this object (or on the scene object that holds it).
  bool IsDestroyed() const { return destroyed_; }

 protected:
  Object() = default;
  Object(const Object&) : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) { return *this; }

 private:
  friend class World;
  friend class GameObject;
  bool destroyed_ = false;
};

// A safe reference: reads null once the target is destroyed (right away, not only once it is freed).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Reset(p); }  // NOLINT: taking a raw pointer is the easy path
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : weak_(o.weak_), raw_(o.raw_) {}

  T* get() const { return (raw_ && !weak_.expired() && !raw_->IsDestroyed()) ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset(T* p = nullptr) {
    raw_ = p;
    weak_ = p ? std::weak_ptr<const Object>(static_cast<const Object*>(p)->weak_from_this()) : std::weak_ptr<const Object>();
  }

 private:
  template <class U>
  friend class Handle;
  std::weak_ptr<const Object> weak_;
  T* raw_ = nullptr;
};

using GameObjectRef = Handle<GameObject>;

// A component: behaviour or data attached to a scene object. Write one as
//   struct Spinner : Behaviour<Spinner> { float speed = 90; void Update() override { ... } };
// Behaviour<T> makes it copyable into instantiated templates (its fields are copied by value).
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // A disabled component gets no Update (and, for renderers and colliders, is not drawn / not hit).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, called by the world (see docs/platform.md for the order).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Taps on this object's collider: pressed on it, and released on the same collider after pressing it.
  virtual void OnMouseDown() {}
  virtual void OnMouseUpAsButton() {}

  // Whether Update is worth calling (components that only hold data say false; set by Behaviour<T>).
  virtual bool WantsUpdate() const { return true; }
  virtual std::shared_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;

  // Timed routines owned by this component (see Routine.hpp).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Convenience lookups on the same object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 protected:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;
  bool startQueued_ = false;     // waiting in the world's list for its Start
  bool destroyNotified_ = false; // OnDisable/OnDestroy already sent
};

// CRTP helper: gives a component its Clone (copy of every field) and its type name.
template <class T>
class Behaviour : public Component {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<T>(static_cast<const T&>(*this)); }
  const char* TypeName() const override { return TypeNameOf(); }
  static const char* TypeNameOf();

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour&) = default;
};

// The placement of a scene object: local values relative to the parent, and derived world values.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // Hierarchy
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  Transform* Find(std::string_view childName) const;  // direct child by name; "a/b" walks down
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  const std::vector<GameObject*>& children() const { return children_; }

  // Local values
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 e);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // World values
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 e);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;

  enum class Space { Self, World };
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = {0, 1, 0});
  void LookAt(const Transform& target, Vector3 worldUp = {0, 1, 0}) { LookAt(target.position(), worldUp); }
  void Translate(Vector3 delta, Space relativeTo = Space::Self);

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const;
  Vector3 InverseTransformDirection(Vector3 d) const;

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
};

// Named layers; ray casts and taps skip "Ignore Raycast".
namespace Layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
int NameToLayer(std::string_view name);  // -1 when unknown
const char* LayerToName(int layer);      // "" when unnamed
}  // namespace Layers

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = Layers::Default;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Components
  template <class T, class... Args> T* AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* AddComponentCopy(const Component& prototype);

  // Creating, finding and destroying objects in the current world.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  static GameObject* Find(std::string_view name);  // first active object with this name
  static GameObject* FindWithTag(std::string_view tag);  // first active object with this tag
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  Component* Attach(std::shared_ptr<Component> c);
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  World* world_ = nullptr;
  bool persistent_ = false;  // survives scene loads
  bool detached_ = false;    // removed from its parent by DestroyImmediate
};

// Copy a template object tree (every component with its field values) into the current world.
// Awake runs on the copies. The copy is named like the template + "(Clone)", as the platform does.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Destroy at the end of this frame: reads as gone at once (handles null, finders skip it, no more Updates) and is
// freed when the frame ends. With `delaySeconds`, the object works on until that much scaled time has passed.
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* c, float delaySeconds = 0.0f);
void DestroyImmediate(GameObject* obj);
// Keep this (root) object alive through scene loads.
void DontDestroyOnLoad(GameObject* obj);

// ---- template definitions ----
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(Attach(std::make_shared<T>(std::forward<Args>(args)...)));
}
template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* p = GetComponent<T>()) return p;
  for (auto* ch : transform_.children_)
    if (!ch->IsDestroyed())
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (auto* p : GetComponents<T>()) out.push_back(p);
  for (auto* ch : transform_.children_)
    if (!ch->IsDestroyed())
      for (auto* p : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->transform_.parent_ ? o->transform_.parent_ : nullptr)
    if (auto* p = o->GetComponent<T>()) return p;
  return nullptr;
}
template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_ ? owner_->GetComponentInChildren<T>(inc) : nullptr; }
template <class T> T* Component::GetComponentInParent() const { return owner_ ? owner_->GetComponentInParent<T>() : nullptr; }

namespace detail {
std::string DemangleTypeName(const char* mangled);
}
template <class T>
const char* Behaviour<T>::TypeNameOf() {
  static const std::string n = detail::DemangleTypeName(typeid(T).name());
  return n.c_str();
}

}  // namespace sb
