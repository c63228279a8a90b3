// The interface toolkit: canvases, rectangles, images, texts, buttons, sliders, toggles, the one text input
// field, scroll areas and pointer handlers for items made at run time.
//
// Everything is in screen pixels with the origin at the bottom left. A canvas's own rectangle is the whole
// screen; every element below it is laid out inside its parent's rectangle by its RectTransform. Draw order and
// hit order are the same: PixelSpace3D canvases under Overlay ones, then canvases by sortingOrder (then the order
// they were made in), then the hierarchy depth first, later siblings on top.
//
// The toolkit runs inside the world's frame: it installs itself on the world the first time a Canvas wakes up
// (or when Ui::Install is called), handles pointer and key input after the Updates, tells the core which presses
// belong to the interface (so they never also tap a 3D object), and paints every canvas through Draw2D once per
// frame when there is a window. Headless, layout and hit testing work the same without painting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/render/Draw2D.hpp"

namespace sb {

class Sprite;  // render/Texture.hpp
class World;

// A list of handlers, called in the order they were added. The scene set-up binds buttons with AddListener.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void AddListener(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  void RemoveAllListeners() { handlers_.clear(); }
  int listenerCount() const { return static_cast<int>(handlers_.size()); }
  // Calls every handler; a handler added while calling waits for the next Invoke.
  void Invoke(Args... args) const;

 private:
  std::vector<Handler> handlers_;
};

class Image;
class Text;
class RectTransform;

// Elements that keep handles to parts of their own tree (a toggle's check mark, a slider's fill, a scroll area's
// content). Copying a template copies handles as they are, still pointing at the template's parts; when the
// copy of such an element wakes, it points them at the same parts of its own copy instead.
class UiPartsOwner {
 public:
  struct PartVisitor {
    virtual ~PartVisitor() = default;
    virtual void operator()(Handle<Image>& h) = 0;
    virtual void operator()(Handle<Text>& h) = 0;
    virtual void operator()(Handle<RectTransform>& h) = 0;
    virtual void operator()(Handle<GameObject>& h) = 0;
  };
  virtual ~UiPartsOwner() = default;
  virtual void VisitParts(PartVisitor&) {}
};

namespace ui_detail {
void RepointCopiedParts(Component& copy, UiPartsOwner& copyParts, Component& original);
}

template <class T>
class UiBehaviour : public Behaviour<T>, public UiPartsOwner {
 public:
  void Awake() override {
    Component* original = copiedFrom_.get();
    copiedFrom_.Reset();
    if (original) ui_detail::RepointCopiedParts(*this, *this, *original);
  }

 protected:
  UiBehaviour() = default;
  UiBehaviour(const UiBehaviour& o) : Behaviour<T>(o), copiedFrom_(const_cast<UiBehaviour*>(&o)) {}

 private:
  Handle<Component> copiedFrom_;  // the template this was copied from, until it wakes
};

// The root of an interface. Its rectangle is the whole screen.
class Canvas : public Behaviour<Canvas> {
 public:
  enum class RenderMode {
    Overlay,       // drawn flat over the 3D scene
    PixelSpace3D,  // a pixel-space layer drawn with depth: 3D meshes may stand among its elements
  };
  RenderMode renderMode = RenderMode::Overlay;
  int sortingOrder = 0;  // among canvases of the same mode, higher ones are drawn later, on top, and take presses first

  void Awake() override;
  bool WantsUpdate() const override { return false; }
};

// The rectangle of an interface element, relative to its parent's rectangle (the screen for a canvas).
//   anchorMin / anchorMax: fractions of the parent's rectangle where the corners are anchored;
//   pivot: the point (fractions of this rectangle) that is placed, and that scale and turns are about;
//   anchoredPosition: the pivot's offset from the anchors' reference point, in pixels;
//   sizeDelta: the size beyond the anchors' span, in pixels (the whole size when both anchors are equal).
// Interface elements live in screen pixels: the world position of an element's pivot (transform().position())
// is its place on the screen (z is depth on a PixelSpace3D canvas). The transform's local position is the pivot's
// place relative to the parent's pivot and stays in step with anchoredPosition: moving the transform moves the
// rectangle, and when the parent's size changes the element keeps its anchoredPosition. The transform's
// localScale scales the element and its children about the pivot; its z turn turns them.
class RectTransform : public Behaviour<RectTransform> {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's from the
  // upper-right anchor. Setting one keeps the other corner where it is.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Fill the parent between the anchors, inset by the offsets (anchors 0..1 by default: the whole parent).
  void Stretch(Vector2 offsetMinValue = {0, 0}, Vector2 offsetMaxValue = {0, 0}, Vector2 min = {0, 0},
               Vector2 max = {1, 1});

  // This rectangle in its own unscaled pixels, relative to its pivot: (-pivot * size, size).
  Rect rect() const;
  Vector2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // Sets sizeDelta so that the rectangle has this size under its current anchors.
  void SetSize(Vector2 s);

  // The rectangle on the screen after every scale and turn up the hierarchy (its bounding box when turned).
  Rect GetScreenRect() const;
  Vector2 screenCenter() const;
  // The x/y scale from the screen down to this element, and its turn on the screen (degrees, counter-clockwise).
  Vector2 screenScale() const;
  float screenRotation() const;
  // True if the screen point falls inside this (scaled, turned) rectangle.
  bool ContainsScreenPoint(Vector2 p) const;
  // A screen point in this rectangle's own unscaled pixels from its lower-left corner; false when the
  // rectangle is seen edge-on.
  bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;

  // The parent element's rectangle, null for a canvas or under an object without one.
  RectTransform* parentRectTransform() const;

  // Brings the transform's local position in step with the layout (the toolkit calls it every frame; the
  // getters above call it too).
  void Sync() const;

  bool WantsUpdate() const override { return false; }

 private:
  friend struct UiSystem;
  void SyncIn(Vector2 parentSize, Vector2 parentPivot, bool root) const;
  Vector2 anchorReference(Vector2 parentSize, Vector2 parentPivot) const;
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 lastLocal_{0, 0};  // the local position the layout last wrote
};

// A picture or a plain coloured shape.
class Image : public Behaviour<Image> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Radial360 };

  std::shared_ptr<Sprite> sprite;  // none: a flat (or rounded) shape in `color`
  Color color = Color::white();    // multiplies the picture
  bool preserveAspect = false;     // fit the picture inside the rectangle without stretching
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  float fillAmount = 1.0f;    // 0..1 of the sweep, for Filled
  bool raycastTarget = true;  // takes presses (and so stops them reaching what is behind)
  float cornerRadius = 0;     // pixels, for shapes without a picture

  // The colour a Button tints this image with (set by the button; white otherwise).
  Color tint = Color::white();

  // The rectangle the picture is drawn in: the element's screen rectangle, narrowed when preserving aspect.
  Rect DrawRect() const;

  bool WantsUpdate() const override { return false; }
};

// A line or block of UTF-8 text.
class Text : public Behaviour<Text> {
 public:
  std::string text;
  int fontSize = 32;  // pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color = Color::black();
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  bool raycastTarget = false;

  bool WantsUpdate() const override { return false; }
};

// The colours a selectable element tints its target image with.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// What buttons, sliders, toggles and the input field share: the usable flag, colours and the target image.
// Find any of them with GetComponent<Selectable>().
class Selectable {
 public:
  virtual ~Selectable() = default;
  bool interactable = true;  // the usable flag: when false the element still takes presses but does nothing
  ColorBlock colors;
  Handle<Image> targetGraphic;  // none: the Image on the same object

  bool IsInteractable() const;  // usable, enabled and active
  bool isPointerInside() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  Image* target() const;
  virtual const Component& selectableComponent() const = 0;

 private:
  friend struct UiSystem;
  bool hovered_ = false;
  bool pressed_ = false;
};

template <class T>
class SelectableBehaviour : public UiBehaviour<T>, public Selectable {
 public:
  const Component& selectableComponent() const override { return *this; }
  bool WantsUpdate() const override { return false; }
  void VisitParts(UiPartsOwner::PartVisitor& v) override { v(targetGraphic); }

 protected:
  SelectableBehaviour() = default;
  SelectableBehaviour(const SelectableBehaviour&) = default;
};

// A press and release over the same button calls onClick (not when it is unusable, nor after a drag that a
// scroll area took).
class Button : public SelectableBehaviour<Button> {
 public:
  UiEvent<> onClick;
};

// A value between minValue and maxValue, set by dragging along the slider (left to right or bottom to top).
class Slider : public SelectableBehaviour<Slider> {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  Handle<RectTransform> fillRect;    // stretched from the start to the value
  Handle<RectTransform> handleRect;  // placed at the value
  UiEvent<float> onValueChanged;
  void VisitParts(PartVisitor& v) override {
    SelectableBehaviour<Slider>::VisitParts(v);
    v(fillRect);
    v(handleRect);
  }

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped to the range (and rounded when whole numbers); onValueChanged fires when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // Moves the fill and handle rectangles to the value (the toolkit calls it; public for the scene set-up).
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff false, pressing the one that is on keeps it on.
class ToggleGroup : public Behaviour<ToggleGroup> {
 public:
  bool allowSwitchOff = false;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  bool WantsUpdate() const override { return false; }

 private:
  friend class Toggle;
  friend struct UiSystem;
  mutable std::vector<Handle<Toggle>> toggles_;  // toggles that joined; pruned when read
};

// An on/off switch. Pressing it flips it; `graphic` (the check mark) shows while it is on.
class Toggle : public SelectableBehaviour<Toggle> {
 public:
  Handle<Image> graphic;
  UiEvent<bool> onValueChanged;
  void VisitParts(PartVisitor& v) override {
    SelectableBehaviour<Toggle>::VisitParts(v);
    v(graphic);
  }

  bool isOn() const { return isOn_; }
  // Turning one on in a group turns the others off. onValueChanged fires when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnEnable() override;
  void Start() override;  // the check mark shows the state the scene set up

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

// The one text input field. Pressing it (or ActivateInputField) gives it the focus; while focused it takes the
// typed text, Backspace removes the last letter, Return ends editing (onEndEdit). A press elsewhere also ends it.
class InputField : public SelectableBehaviour<InputField> {
 public:
  std::string text;
  int characterLimit = 0;          // letters (not bytes); 0: no limit
  Handle<Text> textComponent;      // shows the text
  Handle<GameObject> placeholder;  // shown while the text is empty
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  void VisitParts(PartVisitor& v) override {
    SelectableBehaviour<InputField>::VisitParts(v);
    v(textComponent);
    v(placeholder);
  }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();  // ends editing (onEndEdit) if focused
  // Sets the text (cut to the limit), firing onValueChanged when it changes.
  void SetText(const std::string& t);

  void OnDisable() override;

 private:
  friend struct UiSystem;
  bool focused_ = false;
};

// A scroll area: its content rectangle is dragged inside the viewport, glides on with inertia and is held
// within bounds (elastically or clamped).
class ScrollRect : public UiBehaviour<ScrollRect> {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // none: this element's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 20.0f;  // pixels per wheel step
  Vector2 velocity{0, 0};           // pixels per second
  UiEvent<Vector2> onValueChanged;
  void VisitParts(PartVisitor& v) override {
    v(content);
    v(viewport);
  }

  // 0..1 per axis: (0, 0) shows the content's lower-left end, (1, 1) its upper-right end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {0, 0}; }
  bool isDragging() const { return dragging_; }

  // The viewport's rectangle in the content's parent space, the content's, and the offset by which the content
  // is outside its bounds (zero when inside).
  Rect ViewRect() const;
  Rect ContentRect() const;
  Vector2 BoundsOffset() const;

  bool WantsUpdate() const override { return false; }

 private:
  friend struct UiSystem;
  void Move(Vector2 delta);
  void DragTo(Vector2 contentPosition);
  void Step(float dt);
  bool dragging_ = false;
  Vector2 prevPosition_{0, 0};
};

// Pointer handlers for items made at run time: an item adds this to itself and binds what it needs. Positions
// are screen pixels. It takes presses inside its object's rectangle. onClick comes on a release over the item
// after a press on it, unless a scroll area took the drag.
class PointerHandler : public Behaviour<PointerHandler> {
 public:
  std::function<void(Vector2)> onPointerDown;
  std::function<void(Vector2)> onPointerUp;
  std::function<void(Vector2)> onDrag;
  std::function<void(Vector2)> onClick;
  bool WantsUpdate() const override { return false; }
};

// The toolkit as a whole.
namespace Ui {
// Brings every rectangle's transform in step with its layout (done each frame after the Updates; the
// renderer calls it before drawing so that meshes on a PixelSpace3D canvas stand where their rectangles are).
void SyncLayout();
// Paints only the canvases of one kind (for a renderer that draws PixelSpace3D canvases in its own pass).
void PaintCanvases(Draw2D& draw, Canvas::RenderMode mode);
// Installs the toolkit on the world (its afterUpdates and pointerOverInterface hooks and the painter). Canvas
// wakes call it; calling it again on the same world does nothing.
void Install(World& world);
bool InstalledOn(const World& world);

// Canvases of the current world in draw order.
std::vector<Canvas*> CanvasesInOrder();
// The elements that would take a press at this screen point, front first (the first one takes it).
std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
// The front element taking a press there, or null.
GameObject* Raycast(Vector2 screenPoint);
bool IsPointerOverInterface(Vector2 screenPoint);

// Draws every active canvas (the renderer calls it once per frame after the 3D scene).
void Paint(Draw2D& draw);

// The focused input field, if any (the window backend opens the on-screen keyboard / text input for it).
InputField* focusedInputField();

// Distance in pixels a press may travel before it counts as a drag (which a scroll area may take).
constexpr float kDragThreshold = 10.0f;
}  // namespace Ui

// Makes an interface element: a child object with a RectTransform (and the canvas's UI layer).
GameObject* CreateUiObject(const std::string& name, Transform* parent);
inline GameObject* CreateUiObject(const std::string& name, GameObject* parent) {
  return CreateUiObject(name, parent ? &parent->transform() : nullptr);
}
// A canvas object at the top of the scene.
GameObject* CreateCanvas(const std::string& name, Canvas::RenderMode mode = Canvas::RenderMode::Overlay,
                         int sortingOrder = 0);

// ---- template definitions ----
template <class... Args>
void UiEvent<Args...>::Invoke(Args... args) const {
  auto copy = handlers_;
  for (auto& h : copy) h(args...);
}

}  // namespace sb
