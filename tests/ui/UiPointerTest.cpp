// Which element a press reaches: front to back in draw order, stopping at the first that takes pointer input;
// a press on the interface never also taps the 3D object behind it; clicks, drags and touches.
#include "UiFixture.hpp"
#include "platform/Log.hpp"
#include "platform/Physics.hpp"

using namespace sb;
using uitest::Calls;
using uitest::Listen;
using uitest::UiFixture;

namespace {

using UiPointer = UiFixture;
using Calls_t = std::vector<std::string>;

// Runs one tap at the screen centre for each row of a table. The arrange function changes a fresh
// scene of two overlapping boxes, and the calls recorded by the listeners must then match the row
// exactly.
TEST(UiPointerOrder, ThePressGoesToTheFrontElementThatTakesPointerInput) {
  using uitest::MakeBox;
  using Arrange = std::function<void(GameObject * canvas, GameObject * back, GameObject * front)>;
  // An empty want is a real expectation: the tap must reach no listener at all.
  struct Case {
    const char* what;
    Arrange arrange;
    Calls_t want;
  };
  const Calls_t back = {"back:down", "back:up", "back:click"}, front = {"front:down", "front:up", "front:click"};
  const Case cases[] = {
      {"the later sibling is in front", [](GameObject*, GameObject*, GameObject*) {}, front},
      {"sibling order changed", [](GameObject*, GameObject* b, GameObject*) { b->transform().SetAsLastSibling(); },
       back},
      {"front hidden", [](GameObject*, GameObject*, GameObject* f) { f->SetActive(false); }, back},
      {"front's handler disabled, but its picture still takes the press",
       [](GameObject*, GameObject*, GameObject* f) { f->GetComponent<PointerHandler>()->SetEnabled(false); },
       {}},
      {"front's handler and picture disabled",
       [](GameObject*, GameObject*, GameObject* f) {
         f->GetComponent<PointerHandler>()->SetEnabled(false);
         f->GetComponent<Image>()->SetEnabled(false);
       },
       back},
      {"a picture that does not take presses in front",
       [](GameObject* c, GameObject*, GameObject*) {
         // At 300x300 this covers both boxes, so the tap point lies under it. The last argument
         // makes it a picture that lets presses through, unlike "cover" further down.
         MakeBox(c, "glass", {0, 0}, {300, 300}, false);
       },
       front},
      {"a plain text in front",
       [](GameObject* c, GameObject*, GameObject*) {
         auto* label = CreateUiObject("label", c);
         label->GetComponent<RectTransform>()->sizeDelta = {300, 300};
         label->AddComponent<Text>()->text = "Hello";
       },
       front},
      {"a blocking picture in front",
       [](GameObject* c, GameObject*, GameObject*) {
         MakeBox(c, "cover", {0, 0}, {300, 300});
       },
       {}},
      {"a canvas sorted higher, made earlier, covers both",
       [](GameObject*, GameObject*, GameObject*) {
         auto* top = CreateCanvas("Top", Canvas::RenderMode::Overlay, 5);
         // First among its siblings, so only the sorting order of 5 can bring it to the front.
         top->transform().SetAsFirstSibling();
         Listen(MakeBox(top, "popup", {0, 0}, {50, 50}));
       },
       {"popup:down", "popup:up", "popup:click"}},
      {"the 3D canvas stays under the flat one whatever its sorting order",
       [](GameObject*, GameObject*, GameObject*) {
         auto* cubes = CreateCanvas("3DCanvas", Canvas::RenderMode::PixelSpace3D, 9);
         Listen(MakeBox(cubes, "shopItem", {0, 0}, {50, 50}));
       },
       front},
      {"the 3D canvas takes presses where nothing flat covers it",
       [](GameObject* c, GameObject*, GameObject*) {
         // With the flat canvas switched off, neither "back" nor "front" can take the press before
         // the 3D item does.
         c->SetActive(false);
         auto* cubes = CreateCanvas("3DCanvas", Canvas::RenderMode::PixelSpace3D);
         Listen(MakeBox(cubes, "shopItem", {0, 0}, {50, 50}));
       },
       {"shopItem:down", "shopItem:up", "shopItem:click"}},
      {"a canvas sorted lower stays behind",
       [](GameObject*, GameObject*, GameObject*) {
         // Made after the main canvas, so creation order alone would put it in front; the sorting
         // order of -1 has to win.
         auto* under = CreateCanvas("Under", Canvas::RenderMode::Overlay, -1);
         Listen(MakeBox(under, "backdrop", {0, 0}, {50, 50}));
       },
       front},
  };
  for (const Case& c : cases) {
    Harness h;  // each case in a world of its own
    auto* canvas = CreateCanvas("Canvas");
    auto* b = Listen(MakeBox(canvas, "back", {0, 0}, {200, 200}))->gameObject();
    // Made second, so it lies over "back". Both boxes are centred, and the tap at 640,360 falls
    // within each of them.
    auto* f = Listen(MakeBox(canvas, "front", {0, 0}, {100, 100}))->gameObject();
    c.arrange(canvas, b, f);
    // The call list is shared between cases, so leftovers from the one before would otherwise be
    // compared with this one.
    Calls().clear();
    h.TapScreen({640, 360});
    EXPECT_EQ(Calls(), c.want) << c.what;
  }
}

TEST_F(UiPointer, APressOnAChildPictureReachesTheButtonItBelongsTo) {
  int clicks = 0;
  auto* button = ButtonAt("play", {0, 0}, {200, 100}, &clicks);
  Box("icon", button->gameObject(), {0, 0}, {50, 50});  // takes presses, has no handler of its own
  // Makes sure the icon really is the front element. Without this, the click below could come from
  // a press that hit the button directly.
  EXPECT_EQ(UiTesting::FrontElementAt(centre)->name, "icon");
  EXPECT_TRUE(UiTesting::Press(h, "play"));
  EXPECT_EQ(clicks, 1);
}

// Counts presses and completed taps separately, so a press that leaks through without its release
// is noticed too.
struct Tappable : Behaviour<Tappable> {
  int downs = 0, taps = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseUpAsButton() override { ++taps; }
};

TEST_F(UiPointer, APressOnTheInterfaceNeverAlsoTapsThe3DObjectBehindIt) {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  auto* block = GameObject::Create("block");
  block->AddComponent<BoxCollider>();
  auto* tappable = block->AddComponent<Tappable>();

  int clicks = 0;
  auto* button = ButtonAt("check", {0, 0}, {100, 100}, &clicks);
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 1);
  // Neither counter ever goes down, so a sum of zero means both are zero.
  EXPECT_EQ(tappable->downs + tappable->taps, 0);

  // An unusable button still stands in front of the block: nothing happens at all.
  button->interactable = false;
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tappable->downs + tappable->taps, 0);

  // A picture that does not take presses lets the tap through; so does a hidden button.
  Box("hint glow", nullptr, {0, 0}, {400, 400}, false);
  button->gameObject()->SetActive(false);
  h.TapScreen(centre);
  // This last tap also shows that the block lies under the tap point, which gives the zeros above
  // their meaning.
  EXPECT_EQ(tappable->downs, 1);
  EXPECT_EQ(tappable->taps, 1);
}

TEST_F(UiPointer, AClickIsAPressAndAReleaseOverTheSameButton) {
  int clicks = 0, other = 0;
  ButtonAt("ok", {0, 0}, {100, 100}, &clicks);
  ButtonAt("cancel", {300, 0}, {100, 100}, &other);

  // "ok" spans x 590 to 690 and "cancel" 890 to 990, so each of these drags ends well outside the
  // button it started on.
  h.Drag(centre, centre + Vector2(300, 0), 5);  // pressed on one, released on the other
  h.Drag(centre + Vector2(300, 0), centre, 5);
  h.Drag(centre, centre + Vector2(0, 200), 5);  // dragged off into empty space
  EXPECT_EQ(clicks + other, 0);

  // Released at 670,380, still inside the button's 590 to 690 by 310 to 410.
  h.Drag(centre, centre + Vector2(30, 20), 5);  // wandering within the button is still a click
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, ADragThatAScrollAreaTakesCancelsTheClickOfTheButtonInIt) {
  auto* view = Box("view", nullptr, {0, 0}, {300, 300});
  auto* content = Box("content", view, {0, 0}, {300, 900});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content.Reset(RT(content));
  scroll->horizontal = false;
  // No edge may hold the content back and no glide may follow the release, otherwise the offset
  // checked below would not be exactly the length of the drag.
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  scroll->inertia = false;
  int clicks = 0;
  auto* item = ButtonAt("item", {0, 0}, {200, 80}, &clicks, content);

  // The item moves up 60 along with its content, so the pointer is still over it at release. Only
  // the scroll area taking the drag can stop the click.
  h.Drag(centre, centre + Vector2(0, 60), 6);
  EXPECT_EQ(clicks, 0);
  // The content moves by the full 60, with nothing lost to the drag threshold.
  EXPECT_NEAR(RT(content)->anchoredPosition().y, 60, 1e-3);
  EXPECT_FALSE(item->isPressed());

  // A small wobble under the drag threshold is still a tap.
  const Vector2 itemCentre = UiTesting::CenterOf(item->gameObject());
  h.Drag(itemCentre, itemCentre + Vector2(0, Ui::kDragThreshold - 2), 3);
  EXPECT_EQ(clicks, 1);
}

// Each input is queued and takes effect at the next Step, after which the tint must already equal
// the new state's colour exactly, with no gradual fade.
TEST_F(UiPointer, ButtonColoursFollowTheUsableFlagHoverAndPress) {
  int clicks = 0;
  auto* b = ButtonAt("b", {0, 0}, {100, 100}, &clicks);
  b->colors.normalColor = {1, 1, 1, 1};
  b->colors.highlightedColor = {0.9f, 0.9f, 1, 1};
  b->colors.pressedColor = {0.2f, 0.6f, 0.2f, 1};
  b->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  auto* img = b->GetComponent<Image>();
  img->color = {1, 0, 0, 1};  // the image's own colour is the scene's; the button only tints it

  h.Step();
  EXPECT_EQ(img->tint, b->colors.normalColor);
  h.input().MouseMove(centre);
  h.Step();
  EXPECT_EQ(img->tint, b->colors.highlightedColor);
  h.input().MouseDown(centre);
  h.Step();
  EXPECT_EQ(img->tint, b->colors.pressedColor);
  h.input().MouseUp(centre);
  // Release and move away go into the same frame, so the tint must end at normal and not stay
  // highlighted.
  h.input().MouseMove({10, 10});
  h.Step();
  EXPECT_EQ(img->tint, b->colors.normalColor);
  b->interactable = false;
  h.Step();
  EXPECT_EQ(img->tint, b->colors.disabledColor);
  // After all the state changes the image's own colour is still red, since only the tint was
  // written.
  EXPECT_EQ(img->color, Color(1, 0, 0, 1));
}

TEST_F(UiPointer, FingersPressButtonsAndAMouseActingAsAFingerClicksOnce) {
  int clicks = 0;
  ButtonAt("b", {0, 0}, {100, 100}, &clicks);
  h.TouchTap(3, centre);
  EXPECT_EQ(clicks, 1);

  // Two fingers at once: each is its own pointer.
  int other = 0;
  ButtonAt("c", {300, 0}, {100, 100}, &other);
  h.input().TouchDown(0, centre);
  h.input().TouchDown(1, centre + Vector2(300, 0));
  h.Step();
  // Finger 1 lifts while finger 0 is still down: "c" clicks at once, and "b" must wait for its own
  // finger.
  h.input().TouchUp(1, centre + Vector2(300, 0));
  h.Step();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(clicks, 1);
  h.input().TouchUp(0, centre);
  h.Step();
  EXPECT_EQ(clicks, 2);

  Input::SetMouseActsAsTouch(true);
  // The mouse now also counts as a finger, so one tap could arrive by two routes; the count must
  // rise from 2 to 3, not to 4.
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiPointer, PointerHandlersOfItemsMadeAtRunTimeGetDownDragUpAndClick) {
  auto* item = Box("entry", nullptr, {0, 0}, {200, 60});
  auto* handler = Listen(item);
  std::vector<Vector2> drags;
  handler->onDrag = [&](Vector2 p) { drags.push_back(p); };
  // The item is 60 high and reaches up to 390, so the release at 400 falls just outside it.
  h.Drag(centre, centre + Vector2(0, 40), 4);
  EXPECT_EQ(Calls(), (Calls_t{"entry:down", "entry:up"}));  // released off the item: no click
  ASSERT_FALSE(drags.empty());
  // Drag positions are screen points, and the last one reported is where the pointer was let go.
  EXPECT_EQ(drags.back(), centre + Vector2(0, 40));
}

TEST_F(UiPointer, AnErrorInAHandlerIsLoggedWithItsComponentAndTheFrameGoesOn) {
  int clicks = 0;
  auto* b = ButtonAt("broken", {0, 0}, {100, 100}, &clicks);
  b->onClick.AddListener([] { throw std::runtime_error("no level file"); });
  // Added after the throwing listener, while the counter given to ButtonAt comes before it. If
  // this one ran as well, the first tap would give 2.
  b->onClick.AddListener([&clicks] { ++clicks; });
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 1);  // the first listener ran; the throwing one stopped the rest of this click
  EXPECT_TRUE(LogRing::ContainsSubstring("no level file"));
  EXPECT_TRUE(LogRing::ContainsSubstring("broken"));
  // The error must not disable the button or drop its listeners: a second tap adds one more click.
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointer, AButtonMayDestroyItselfOrLoadAnotherSceneInItsHandler) {
  int clicks = 0;
  auto* b = ButtonAt("close", {0, 0}, {100, 100}, &clicks);
  GameObject* go = b->gameObject();
  // Captures the pointer by value and destroys the object while its own click is being handled.
  // The test does not use b or go after the tap, and looks the button up by name instead.
  b->onClick.AddListener([go] { Destroy(go); });
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UiTesting::Find("close"), nullptr);
  h.TapScreen(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, TestingHelpersFindPressAndReadElements) {
  auto* panel = Box("panel", nullptr, {0, 0}, {400, 200});
  auto* label = CreateUiObject("title", panel);
  label->AddComponent<Text>()->text = "Pelaaja";
  int clicks = 0;
  ButtonAt("go", {0, 0}, {80, 80}, &clicks);
  auto* hidden = Box("go", nullptr, {0, 0}, {10, 10});
  hidden->SetActive(false);

  // The text sits on the child "title", so reading by the panel's name has to search below it.
  EXPECT_EQ(UiTesting::ReadText("panel"), "Pelaaja");
  // FindAll counts the inactive element too, while Find below must return the active one of the
  // two that share the name.
  EXPECT_EQ(UiTesting::FindAll("go").size(), 2u);
  EXPECT_TRUE(UiTesting::Find("go")->activeInHierarchy());
  EXPECT_TRUE(UiTesting::Press(h, "go"));
  EXPECT_EQ(clicks, 1);

  Box("curtain", nullptr, {0, 0}, {500, 500});
  EXPECT_FALSE(UiTesting::Press(h, "go"));  // pressed, but the curtain took it
  EXPECT_EQ(clicks, 1);
  // A name that matches nothing gives false, the same answer as a press that something else took.
  EXPECT_FALSE(UiTesting::Press(h, "missing"));
}

}  // namespace
