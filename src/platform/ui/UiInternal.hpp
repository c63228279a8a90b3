// The toolkit's own machinery, shared by Ui.cpp, UiSystem.cpp and UiTesting.cpp (not for game code).
#pragma once

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/Input.hpp"
#include "platform/ui/Ui.hpp"

namespace sb {

namespace ui_detail {
Vector2 ScreenSize();
bool IsRootCanvas(const GameObject* go);
// Screen point -> a point in the plane of the element whose local-to-world matrix is `m` (relative to its
// pivot); false when the element is seen edge-on.
bool SolveLocal(const Matrix4& m, Vector2 screen, Vector2& local);
// Width / height of a picture (1 when it is not known).
float SpriteAspect(const Sprite* s);
// The part of `r` a picture of this aspect fills without stretching, kept at the pivot.
Rect FitAspect(Rect r, float aspect, Vector2 pivot);
// The screen rectangle that holds the local rectangle lo..hi once it is placed by `m` (turned, scaled).
Rect ScreenBounds(const Matrix4& m, Vector2 lo, Vector2 hi);

// UTF-8 helpers for the input field: typed text without control characters or broken sequences, the first
// `letters` letters, the number of letters, and the text without its last letter.
std::string CleanTypedText(const std::string& s);
std::string Utf8Prefix(const std::string& s, int letters);
int Utf8Length(const std::string& s);
std::string Utf8PopBack(const std::string& s);

void LogHandlerError(const Component& c, const char* what);
// Runs a handler; an error escaping it is logged with the component's name and the frame goes on.
template <class F>
void Guarded(const Component& c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHandlerError(c, e.what());
  } catch (...) {
    LogHandlerError(c, "unknown error");
  }
}
}  // namespace ui_detail

// Finding the toolkit's components by their exact type: a compare of type-name pointers, far cheaper than
// a dynamic_cast over every component of every element every frame.
template <class T>
T* FastGet(const GameObject* go, bool enabledOnly = false) {
  if (!go) return nullptr;
  const char* want = Behaviour<T>::TypeNameOf();
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && c->TypeName() == want && (!enabledOnly || c->enabled())) return static_cast<T*>(c.get());
  return nullptr;
}

// What one object carries, as far as the toolkit cares (enabled components only).
struct UiParts {
  Image* image = nullptr;
  Text* text = nullptr;
  Selectable* selectable = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  InputField* field = nullptr;
  ScrollRect* scroll = nullptr;
  bool handler = false;  // an enabled PointerHandler
  bool takesInput = false;
  static UiParts Of(const GameObject* go);
};

// One element of a frame's walk over the canvases, in draw order.
struct UiNode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  UiParts parts;
  Matrix4 matrix{1};  // local (pivot-relative pixels) to screen
  Vector2 size{0, 0};
  Rect clip;  // the scroll views it lies in, intersected
  bool clipped = false;
  bool clipsChildren = false;
  size_t end = 0;  // one past the last node of its subtree
  Rect ScreenRect() const;
  Rect ScaledRect() const;  // unturned, scaled, placed at the pivot: what Draw2D turns about the pivot
  Vector2 Scale() const;
  float Degrees() const;
  bool Contains(Vector2 p) const;
};

// The toolkit's state on one world: canvases, pointers, hover and focus.
struct UiSystem {
  struct Pointer {
    bool down = false;
    Vector2 pressPosition{0, 0}, lastPosition{0, 0};
    Handle<GameObject> downTarget;   // got the pointer-down
    Handle<GameObject> clickTarget;  // gets the click if released over it
    Handle<GameObject> dragTarget;   // may take a drag
    bool dragging = false;
    Vector2 scrollPointerStart{0, 0}, scrollContentStart{0, 0};
  };

  std::vector<Handle<Canvas>> canvases;
  std::map<int, Pointer> pointers;  // -1: the mouse; touches by finger id
  Handle<Component> hovered;        // the selectable under the mouse
  Handle<InputField> focused;
  float caretClock = 0;
  size_t lastNodeCount = 0;

  // Each frame after the Updates.
  void Frame();
  bool PointerOverInterface(Vector2 p);

  // The walk: brings every rectangle in step with its layout and lists the active elements in draw order.
  std::vector<Canvas*> SortedCanvases();
  void Build(std::vector<UiNode>& out);
  void SyncAll();
  // Elements taking a press at p, front first.
  static std::vector<GameObject*> Raycast(const std::vector<UiNode>& nodes, Vector2 p);
  std::vector<GameObject*> RaycastAll(Vector2 p);
  void Paint(Draw2D& d, bool overlay, bool pixelSpace);

  // Pointer handling (each returns true when it called into game code, which may have changed the interface).
  bool Press(const std::vector<UiNode>& nodes, Pointer& ptr, Vector2 p);
  bool Move(Pointer& ptr, Vector2 p);
  bool Release(const std::vector<UiNode>& nodes, Pointer& ptr, Vector2 p, bool canceled);
  void Wheel(const std::vector<UiNode>& nodes, Vector2 p, float steps);
  void Hover(const std::vector<UiNode>& nodes, Vector2 p, bool any);
  void Typing();
  void Visuals(const std::vector<UiNode>& nodes);

  // Access to private parts of the components.
  static std::vector<Toggle*> GroupMembers(const ToggleGroup& g);
  static void JoinGroup(ToggleGroup& g, Toggle* t);
  static void SetPressed(Selectable& s, bool on) { s.pressed_ = on; }
  static void SetHovered(Selectable& s, bool on) { s.hovered_ = on; }
  static void ScrollStep(ScrollRect& s, float dt) { s.Step(dt); }
  static void ScrollMove(ScrollRect& s, Vector2 d) { s.Move(d); }
  static void ScrollDragTo(ScrollRect& s, Vector2 position) { s.DragTo(position); }
  static void SetScrollDragging(ScrollRect& s, bool on) { s.dragging_ = on; }
  static void SyncIn(const RectTransform& r, Vector2 parentSize, Vector2 parentPivot, bool root) {
    r.SyncIn(parentSize, parentPivot, root);
  }

  static UiSystem* Of(World& w);
  static UiSystem* Current();
};

}  // namespace sb
