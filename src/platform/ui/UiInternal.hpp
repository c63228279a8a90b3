// The toolkit's own machinery, shared by Ui.cpp, UiSystem.cpp and UiTesting.cpp (not for game code).
#pragma once

#include "platform/Input.hpp"
#include "platform/ui/Ui.hpp"

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace sb {

namespace ui_detail {
Vector2 ScreenSize();
bool IsRootCanvas(const GameObject* go);
// Screen point -> a point in the plane of the element whose local-to-world matrix is `m` (relative to its
// pivot); false when the element is seen edge-on.
bool SolveLocal(const Matrix4& m, Vector2 screen, Vector2& local);
// Width / height of a picture (1 when it is not known).
float SpriteAspect(const Sprite* s);

// UTF-8 helpers for the input field: typed text without control characters or broken sequences, the first
// `letters` letters, the number of letters, and the text without its last letter.
std::string CleanTypedText(const std::string& s);
std::string Utf8Prefix(const std::string& s, int letters);
int Utf8Length(const std::string& s);
std::string Utf8PopBack(const std::string& s);

// While a pass of the toolkit runs over layouts it has just brought in step, the getters skip doing it again.
struct LayoutPass {
  LayoutPass();
  ~LayoutPass();
  static bool active();
};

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

// One element of a frame's walk over the canvases: the object, its rectangle and the clip it is drawn in.
struct UiNode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  Rect clip;
  bool clipped = false;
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

  // Each frame after the Updates.
  void Frame();
  bool PointerOverInterface(Vector2 p);

  // Walks.
  std::vector<Canvas*> SortedCanvases();
  void Collect(std::vector<UiNode>& out);  // every active element in draw order
  void SyncAll();
  std::vector<GameObject*> RaycastAll(Vector2 p);
  void Paint(Draw2D& d, bool overlay, bool pixelSpace);

  // Pointer handling.
  void Press(Pointer& ptr, Vector2 p);
  void Move(Pointer& ptr, Vector2 p);
  void Release(Pointer& ptr, Vector2 p, bool canceled);
  void Wheel(Vector2 p, float steps);
  void Hover(Vector2 p, bool any);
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
  static void DropFocus(InputField& f) { f.focused_ = false; }

  static UiSystem* Of(World& w);
  static UiSystem* Current();
};

}  // namespace sb
