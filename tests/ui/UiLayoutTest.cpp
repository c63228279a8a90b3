// Rectangle layout: anchors, pivot, offsets, scale and turns, in screen pixels, and the transform kept in step.
#include "UiFixture.hpp"

using namespace sb;
using uitest::UiFixture;

namespace {

// The checks are EXPECTs, so one wrong side does not hide the other three; `what` tells which case
// or stage failed.
void ExpectRect(const Rect& r, Rect want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

using UiLayout = UiFixture;

// Each case hangs a new object on the same canvas, so no case inherits another's layout. A
// rectangle's size is its anchor span plus sizeDelta, and its pivot lies at the anchor point plus
// the anchored position.
TEST_F(UiLayout, ScreenRectangleFollowsAnchorsPivotAndOffsets) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect want;
  };
  // Screen y grows upwards. First case: the anchor is (640, 360), the pivot (650, 380), and half
  // of 100 x 50 back from there gives (600, 355). Inset case: 1280 - 40 = 1240 wide and 720 - 60 =
  // 660 high, about the centre.
  const Case cases[] = {
      {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355, 100, 50}},
      {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 100}, {1175, 615, 100, 100}},
      {"bottom-left corner, pivot at the centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 40}, {120, 80}, {0, 0, 120, 80}},
      {"stretched over the screen, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1240, 660}},
      {"stretched across the top strip", {0, 0.9f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 648, 1280, 72}},
      {"notched safe area from 80 px", {80.0f / 1280, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {80, 0, 1200, 720}},
  };
  for (const Case& c : cases) {
    auto* go = CreateUiObject(c.what, canvas);
    auto* rt = RT(go);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.anchored);
    ExpectRect(rt->GetScreenRect(), c.want, c.what);
    // The pivot's world position is its screen point.
    const Vector3 p = go->transform().position();
    // For the top-right case this is 1175 + 1 * 100 = 1275, five pixels in from the right edge.
    EXPECT_NEAR(p.x, c.want.x + c.pivot.x * c.want.width, 1e-3) << c.what;
    EXPECT_NEAR(p.y, c.want.y + c.pivot.y * c.want.height, 1e-3) << c.what;
  }
}

// The anchors span x 320 to 960 and y 0 to 720, and the offsets are added to those edges: 320 + 10
// = 330 on the left, 960 - 30 = 930 on the right, so 600 wide.
TEST_F(UiLayout, OffsetsAreTheCornersDistancesFromTheirAnchorsAndSettingOneKeepsTheOther) {
  auto* rt = RT(CreateUiObject("panel", canvas));
  rt->anchorMin = {0.25f, 0};
  rt->anchorMax = {0.75f, 1};
  rt->pivot = {0, 1};
  rt->Stretch({10, 20}, {-30, -40}, rt->anchorMin, rt->anchorMax);
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  ExpectRect(rt->GetScreenRect(), {330, 20, 600, 660}, "stretched");

  // Only the lower-left corner may move, so the width grows from 600 to 610 while the right edge
  // stays at 930. This means sizeDelta and the anchored position must change together.
  rt->SetOffsetMin({0, 0});
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  ExpectRect(rt->GetScreenRect(), {320, 0, 610, 680}, "lower-left moved");
  rt->SetOffsetMax({5, 5});
  EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
  ExpectRect(rt->GetScreenRect(), {320, 0, 645, 725}, "upper-right moved");

  // A size set under the current anchors keeps the pivot where it is.
  rt->SetSize({100, 100});
  EXPECT_NEAR(rt->width(), 100, 1e-3);
  // The upper-left pivot stays at (320, 725), so the lower edge is 725 - 100 = 625.
  ExpectRect(rt->GetScreenRect(), {320, 625, 100, 100}, "sized about the upper-left pivot");
}

// The place can be written through either the rectangle or the transform, and each must show the
// other's change without waiting for a step.
TEST_F(UiLayout, MovingTheTransformMovesTheRectangleAndTheAnchoredPositionFollows) {
  auto* go = Box("item", nullptr, {0, 0}, {100, 100});
  auto* rt = RT(go);
  rt->anchorMin = rt->anchorMax = {0, 1};  // anchored to the top-left corner
  rt->SetAnchoredPosition({200, -100});
  // The top-left anchor is (0, 720), so the pivot lands at (200, 720 - 100).
  EXPECT_EQ(go->transform().position(), Vector3(200, 620, 0));

  go->transform().Translate({0, 30, 0});  // the way the game's animations raise an item
  EXPECT_EQ(rt->anchoredPosition(), Vector2(200, -70));
  ExpectRect(rt->GetScreenRect(), {150, 600, 100, 100}, "raised");

  // 640 - 440 = 200 across and 360 up, which is -360 counted from the top-left anchor.
  go->transform().SetLocalPosition({-440, 0, 7});  // relative to the canvas's centre; depth is kept
  EXPECT_EQ(rt->anchoredPosition(), Vector2(200, -360));
  h.Step();
  // The layout of a frame must not flatten the depth of 7 back to 0.
  EXPECT_EQ(go->transform().localPosition(), Vector3(-440, 0, 7));
  EXPECT_EQ(UiTesting::CenterOf(go), Vector2(200, 360));
}

TEST_F(UiLayout, ChildrenKeepTheirAnchoredPlaceWhenTheParentChangesSize) {
  auto* parent = Box("panel", nullptr, {0, 0}, {400, 200});
  auto* child = Box("badge", parent, {0, 0}, {20, 20});
  RT(child)->anchorMin = RT(child)->anchorMax = {1, 1};
  RT(child)->SetAnchoredPosition({-10, -10});
  // The panel's upper-right corner is (840, 460); the badge's centre is 10 in from it, at (830,
  // 450).
  ExpectRect(RT(child)->GetScreenRect(), {820, 440, 20, 20}, "in the panel's corner");

  RT(parent)->sizeDelta = {600, 300};
  h.Step();
  EXPECT_EQ(RT(child)->anchoredPosition(), Vector2(-10, -10));
  // At 600 x 300 the panel's corner moves to (940, 510), and the badge goes with it by 100 and 50.
  ExpectRect(RT(child)->GetScreenRect(), {920, 490, 20, 20}, "still in the corner of the larger panel");
}

TEST_F(UiLayout, ScaleAndTurnActAboutThePivotAndReachTheChildren) {
  auto* parent = Box("holder", nullptr, {0, 0}, {200, 100});
  RT(parent)->pivot = {0, 0};
  RT(parent)->SetAnchoredPosition({-100, -50});         // lower-left corner at (540, 310)
  auto* child = Box("mark", parent, {0, 0}, {20, 20});  // centred in the holder
  parent->transform().SetLocalScale({2, 0.5f, 1});
  ExpectRect(RT(parent)->GetScreenRect(), {540, 310, 400, 50}, "scaled about the lower-left pivot");
  // The child's centre was (100, 50) from the holder's pivot; scaled, it is (200, 25), so (740,
  // 335) on screen, with a size of 40 x 10.
  ExpectRect(RT(child)->GetScreenRect(), {720, 330, 40, 10}, "child scaled with it");
  EXPECT_EQ(RT(child)->screenScale(), Vector2(2, 0.5f));

  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise about the pivot
  // The width of 200 now points up and the height of 100 points left from (540, 310), so x runs
  // from 440 to 540.
  ExpectRect(RT(parent)->GetScreenRect(), {440, 310, 100, 200}, "turned");
  EXPECT_NEAR(RT(parent)->screenRotation(), 90, 1e-3);
  // Hit testing uses the turned shape, not its bounding box.
  auto* wide = Box("wide", nullptr, {300, 0}, {200, 20});
  wide->transform().SetLocalEulerAngles({0, 0, 45});
  // Both points are about 71 pixels from the centre and inside the bounding box. The first lies
  // along the bar, within its half length of 100; the second lies across it, far beyond its half
  // height of 10.
  EXPECT_TRUE(RT(wide)->ContainsScreenPoint({940 + 50, 360 + 50}));
  EXPECT_FALSE(RT(wide)->ContainsScreenPoint({940 + 50, 360 - 50}));
}

TEST_F(UiLayout, ACanvasIsTheWholeScreenWhateverItsTransformSays) {
  // Children must be laid out from the screen's size, so a shifted canvas does not shift them.
  canvas->transform().SetPosition({5, 5, 5});
  auto* full = Box("full", nullptr, {0, 0}, {0, 0});
  RT(full)->Stretch();
  ExpectRect(RT(full)->GetScreenRect(), {0, 0, 1280, 720}, "fills the screen");
  EXPECT_EQ(RT(canvas)->size(), Vector2(1280, 720));
}

TEST_F(UiLayout, MovedIntoAnotherPanelKeepingItsPlaceItStaysWhereItWasOnScreen) {
  auto* counter = Box("StarCollection", nullptr, {0, 0}, {120, 60});
  RT(counter)->anchorMin = RT(counter)->anchorMax = {1, 1};
  RT(counter)->SetAnchoredPosition({-100, -50});
  auto* panel = Box("VictoryPanel", nullptr, {-200, -100}, {500, 300});
  RT(panel)->pivot = {0, 0};
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  // Taken before the move, since the new parent has another pivot, another place and half the
  // scale; the counter must still come out 120 x 60 at (1120, 640).
  const Rect before = RT(counter)->GetScreenRect();

  counter->transform().SetParent(panel, true);
  h.Step();
  ExpectRect(RT(counter)->GetScreenRect(), before, "same place on screen");
  EXPECT_EQ(RT(counter)->parentRectTransform(), RT(panel));
}

TEST_F(UiLayout, ATemplateCopyKeepsItsLayout) {
  auto* tmpl = Box("item", nullptr, {0, 0}, {80, 40});
  RT(tmpl)->anchorMin = RT(tmpl)->anchorMax = {0, 0};
  RT(tmpl)->SetAnchoredPosition({100, 50});
  // With false the copy keeps its local placement under the canvas, the template's own parent, so
  // both start on the same rectangle.
  auto* copy = Instantiate(tmpl, &canvas->transform(), false);
  ExpectRect(RT(copy)->GetScreenRect(), {60, 30, 80, 40}, "copy where the template is");
  copy->transform().Translate({10, 0, 0});
  h.Step();
  ExpectRect(RT(copy)->GetScreenRect(), {70, 30, 80, 40}, "copy moved on its own");
  // The copy has its own rectangle: moving it by 10 must leave the template at x = 60.
  ExpectRect(RT(tmpl)->GetScreenRect(), {60, 30, 80, 40}, "template stays");
}

}  // namespace
