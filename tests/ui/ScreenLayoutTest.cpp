// The screen-layout helpers at a phone's size, a 4:3 tablet and a wide desktop, and after the screen changes
// shape; and the building scene laid out by them on every shape, held upright too.
#include <gtest/gtest.h>

#include <string>

#include "../app/PlayersTest.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "presentation/AdjustButtonSize.hpp"
#include "presentation/AdjustFontSize.hpp"
#include "presentation/GraphicsScripts.hpp"
#include "presentation/GridAnimator.hpp"
#include "presentation/HomeButtonStay.hpp"
#include "presentation/KeepProportions.hpp"
#include "presentation/PreservePosition.hpp"
#include "presentation/SafeArea.hpp"
#include "presentation/ShutDownButton.hpp"
#include "presentation/SplashScreen.hpp"
#include "presentation/SpotLightBehaviour.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using sb::Harness;
using sb::HarnessConfig;
using sb::Rect;
using sb::Vector2;

HarnessConfig Size(int w, int h) {
  HarnessConfig c;
  c.width = w;
  c.height = h;
  return c;
}

struct Shape {
  const char* name;
  int w, h;
};
const Shape kShapes[] = {{"phone", 2400, 1080}, {"tablet", 1024, 768}, {"desktop", 1920, 1080}};

// A fitted panel and an element kept by the right edge, on a canvas.
struct Fitted {
  sb::GameObject* panel;
  sb::GameObject* right;
  SafeArea* safe;
};
Fitted MakeFitted() {
  sb::GameObject* canvas = sb::CreateCanvas("Canvas");
  sb::GameObject* panel = sb::CreateUiObject("SafePanel", canvas);
  sb::GameObject* right = sb::CreateUiObject("RightButton", canvas);
  auto* rrt = right->GetComponent<sb::RectTransform>();
  rrt->anchorMin = rrt->anchorMax = {1, 1};
  rrt->SetAnchoredPosition({-50, -40});
  auto* safe = canvas->AddComponent<SafeArea>();
  safe->SafeAreaRect = panel;
  safe->Canvas = canvas;
  safe->RightAdjustRects = {right};
  return {panel, right, safe};
}

TEST(SafeAreaLayout, FitsTheNotchAndKeepsRightElementsOnScreenAtEveryShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    Harness h(Size(s.w, s.h));
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    h.SetSafeArea({80, 0, W - 80, H});  // a notch over the left 80 pixels
    Fitted f = MakeFitted();
    h.Step();
    auto* rt = f.panel->GetComponent<sb::RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 80 / W);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(f.safe->GetLeftPadding(), 80);
    EXPECT_FLOAT_EQ(f.safe->GetRightPadding(), 0);
    // No notch on the right: the right-hand element stays where it was put, on the screen.
    EXPECT_EQ(f.right->GetComponent<sb::RectTransform>()->anchoredPosition(), Vector2(-50, -40));

    // Turned round: the notch is on the right now; the element moves in by it, within a frame.
    h.SetSafeArea({0, 0, W - 80, H});
    h.Step();
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, (W - 80) / W);
    EXPECT_FLOAT_EQ(f.safe->GetRightPadding(), 80);
    EXPECT_EQ(f.right->GetComponent<sb::RectTransform>()->anchoredPosition(), Vector2(-130, -40));
    EXPECT_TRUE(sb::Screen::safeArea().width == W - 80);
  }
}

TEST(SafeAreaLayout, FollowsAResizedWindow) {
  Harness h(Size(1280, 720));
  Fitted f = MakeFitted();
  h.Step();
  h.Resize(800, 600);
  h.Step();
  auto* rt = f.panel->GetComponent<sb::RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(rt->anchorMax.y, 1);
  EXPECT_FLOAT_EQ(f.safe->lastSafeArea.width, 800);
  h.SetSafeArea({0, 0, 700, 600});
  h.Step();
  EXPECT_FLOAT_EQ(f.safe->GetRightPadding(), 100);
  EXPECT_EQ(f.right->GetComponent<sb::RectTransform>()->anchoredPosition(), Vector2(-150, -40));
}

TEST(CornerButtons, SizesAndPlacesFollowTheScreen) {
  // On a 1000-pixel-high screen the corner buttons are 130 pixels wide with 13-pixel gaps.
  HomeButtonStay::Layout l = HomeButtonStay::Compute(1600, 1000, 1000, false, 3.25f, 3);
  EXPECT_EQ(l.S, 130);
  EXPECT_EQ(l.D, 13);
  EXPECT_EQ(l.home.size, Vector2(130, 130));  // round: as high as it is wide
  EXPECT_EQ(l.medals.size, Vector2(130, 195));
  EXPECT_EQ(l.home.position, Vector2(-78, -78));  // int(-65 - 13)
  EXPECT_EQ(l.medals.position, Vector2(-78, -221));
  EXPECT_EQ(l.nextLevel.position, Vector2(-78, -221));
  EXPECT_EQ(l.nextLevel.size, Vector2(130, 130));
  ASSERT_EQ(l.combo.size(), 3u);
  EXPECT_EQ(l.combo[0].size, Vector2(104, 104));
  EXPECT_FLOAT_EQ(l.combo[0].position.y, -13 - 52 + 5);
  // 16:9 is wider than 1.5 : 1, and 20:9 grows the replay box by 0.08 (a ratio of floats, not of integers).
  EXPECT_GT(HomeButtonStay::Compute(1920, 1080, 1080, false, 3.25f, 0).replayAnchorGrowth, 0);
  EXPECT_NEAR(HomeButtonStay::Compute(2400, 1080, 1080, false, 3.25f, 0).replayAnchorGrowth, 0.08f, 0.001f);
  EXPECT_EQ(HomeButtonStay::Compute(1024, 768, 768, false, 3.25f, 0).replayAnchorGrowth, 0);
  // The row with a settings button: home, settings and the wider practice button.
  HomeButtonStay::Layout row = HomeButtonStay::Compute(1600, 1000, 1000, true, 3.25f, 0);
  EXPECT_EQ(row.home.position, Vector2(-78, -78));
  EXPECT_EQ(row.settings.position, Vector2(-234, -78));
  EXPECT_EQ(row.practice.position, Vector2(-536, -78));  // int(-2 * 156 - 65 - 13 - 2.25 * 65)
  EXPECT_EQ(row.practice.size, Vector2(422, 130));
  EXPECT_EQ(row.practiceFontSize, 55);
  EXPECT_EQ(row.info.size, Vector2(76, 76));
}

// The corner buttons stay in the corner at every shape and after every change of it.
TEST(CornerButtons, TheHomeButtonKeepsItsCornerAtEveryShapeAndAfterAResize) {
  Harness h(Size(1280, 720));
  sb::GameObject* canvas = sb::CreateCanvas("Canvas");
  sb::GameObject* home = sb::CreateUiObject("Home", canvas);
  sb::GameObject* next = sb::CreateUiObject("Next", canvas);
  home->AddComponent<HomeButtonStay>()->nextLevelRect = next;
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    h.Resize(s.w, s.h);
    h.Step();
    const float L = static_cast<float>(std::min(s.w, s.h));
    const Rect r = sb::UiTesting::ScreenRectOf(home);
    EXPECT_FLOAT_EQ(r.width, static_cast<float>(static_cast<int>(0.13f * L)));
    EXPECT_LE(r.xMax(), static_cast<float>(s.w));
    EXPECT_LE(r.yMax(), static_cast<float>(s.h));
    EXPECT_GT(r.x, s.w - 0.2f * L);
    const Rect n = sb::UiTesting::ScreenRectOf(next);
    EXPECT_LE(n.yMax(), r.y + 1) << "the next-level button stands under home";
  }
}

TEST(SizeKeepers, ButtonSizeAspectPositionAndFontFollowTheScreen) {
  Harness h(Size(1000, 1000));
  sb::GameObject* canvas = sb::CreateCanvas("Canvas");
  sb::GameObject* b = sb::CreateUiObject("B", canvas);
  auto* size = b->AddComponent<AdjustButtonSize>();
  size->ySize_Screenheight = 0.2f;
  size->YperX_setIF_yLeads = 0.5f;
  sb::GameObject* t = sb::CreateUiObject("T", canvas);
  auto* text = t->AddComponent<sb::Text>();
  t->AddComponent<AdjustFontSize>()->fontDivider = 20;
  sb::GameObject* boxed = sb::CreateUiObject("Box", canvas);
  auto* brt = boxed->GetComponent<sb::RectTransform>();
  brt->anchorMin = {0.1f, 0.1f};
  brt->anchorMax = {0.3f, 0.3f};
  boxed->AddComponent<KeepProportions>();
  sb::GameObject* corner = sb::CreateUiObject("Corner", canvas);
  auto* crt = corner->GetComponent<sb::RectTransform>();
  crt->anchorMin = crt->anchorMax = {1, 1};
  crt->sizeDelta = {64, 64};
  corner->AddComponent<PreservePosition>()->offset = 10;
  h.Step();
  EXPECT_EQ(b->GetComponent<sb::RectTransform>()->sizeDelta, Vector2(400, 200));
  EXPECT_EQ(text->fontSize, 50);  // a divider of 20 on a 1000-pixel-high screen
  EXPECT_FLOAT_EQ(brt->anchorMax.x, 0.3f);
  EXPECT_EQ(AdjustFontSize::FontSizeFor(1000, 0), 0);

  // Wider, and lower than 639 pixels: the square corner element keeps a size (never 0 x 0), and the box keeps
  // its shape from the scene's own anchors, not from the last layout's.
  h.Resize(1280, 600);
  h.Step();
  EXPECT_EQ(text->fontSize, 30);
  EXPECT_EQ(b->GetComponent<sb::RectTransform>()->sizeDelta, Vector2(240, 120));
  EXPECT_NEAR(brt->anchorMax.x, 0.1f + 0.2f * 600 / 1280, 1e-5f);
  EXPECT_GT(crt->size().x, 50);
  h.Resize(1000, 1000);
  h.Step();
  EXPECT_NEAR(brt->anchorMax.x, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(crt->size().x, static_cast<float>(static_cast<int>(1000 / 639.0f * 64)));
}

TEST(GraphicsHelpers, FlickerBobAndGrid) {
  // The spotlight flickers: its steps are not all 0 (as whole-number division would make them).
  float sum = 0;
  for (int i = 0; i < SpotLightBehaviour::kSteps; ++i) sum += std::abs(SpotLightBehaviour::StepDegrees(i));
  EXPECT_GT(sum, 1);

  Harness h;
  // Two bobbing objects started together move out of step, each after its own random delay.
  auto* a = sb::GameObject::Create("A")->AddComponent<GridAnimator>();
  auto* b = sb::GameObject::Create("B")->AddComponent<GridAnimator>();
  h.Step();
  EXPECT_NE(a->startDelay(), b->startDelay());
  h.Step(400);
  EXPECT_NE(a->transform().position().y, b->transform().position().y);

  // The grid shrinks away and grows back to its own scale; with no layer at all nothing breaks.
  auto* g = sb::GameObject::Create("Graphics")->AddComponent<GraphicsScripts>();
  h.Step();
  g->DisappearGrid(-1);
  h.Step(20);
  sb::GameObject* layer = sb::GameObject::Create("Layer");
  layer->tag = "Layer";
  layer->transform().SetLocalScale({2, 1, 2});
  g->DisappearGrid(-1);
  h.Step(20);
  EXPECT_FLOAT_EQ(layer->transform().localScale().x, 0);
  g->DisappearGrid(+1);
  h.Step(20);
  EXPECT_FLOAT_EQ(layer->transform().localScale().x, 2);
}

// The building scene on every shape, held upright too, and after a resize: every button on the screen, the
// home button in its corner at the size the screen gives it.
TEST(BuildSceneLayout, EveryButtonOnScreenAtEveryShapeAndAfterAResize) {
  const Shape shapes[] = {{"phone", 2400, 1080}, {"tablet", 1024, 768}, {"desktop", 1920, 1080},
                          {"upright phone", 1080, 2400}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Harness h(playertest::Config(playertest::kFixtureLevels));
    scenes::RegisterGameScenes();
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs("Mia", error)) << error;
    h.Step(5);
    h.Resize(s.w, s.h);  // the window changes shape after the scene is laid out
    h.Step(2);
    const float L = static_cast<float>(std::min(s.w, s.h));
    const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    for (const char* name :
         {"CheckButton", "LayerUpButton", "LayerDownButton", "HomeButton", "BalanceCounter", "AchievementsButton"}) {
      sb::GameObject* e = sb::UiTesting::Find(name);
      ASSERT_NE(e, nullptr) << name;
      const Rect r = sb::UiTesting::ScreenRectOf(e);
      EXPECT_GE(r.x, screen.x) << name;
      EXPECT_GE(r.y, screen.y) << name;
      EXPECT_LE(r.xMax(), screen.xMax() + 0.5f) << name;
      EXPECT_LE(r.yMax(), screen.yMax() + 0.5f) << name;
      // The biggest button is the check button (0.24 L); the balance counter is a wide pill (0.3 L).
      EXPECT_LE(r.width, (std::string(name) == "BalanceCounter" ? 0.31f : 0.25f) * L) << name;
    }
    EXPECT_FLOAT_EQ(sb::UiTesting::ScreenRectOf(sb::UiTesting::Find("HomeButton")).width,
                    static_cast<float>(static_cast<int>(0.13f * L)));
    // The buttons do not overlap one another.
    const Rect check = sb::UiTesting::ScreenRectOf(sb::UiTesting::Find("CheckButton"));
    const Rect down = sb::UiTesting::ScreenRectOf(sb::UiTesting::Find("LayerDownButton"));
    EXPECT_TRUE(check.x >= down.xMax() || check.yMax() <= down.y);
  }
}

// A quit button on every desktop, none on a phone (or with the mouse acting as a finger); quitting says so.
TEST(QuitAndSplash, TheQuitButtonStandsOnEveryDesktopAndTheSplashGoesToThePlayers) {
  const struct {
    sb::RuntimePlatform platform;
    bool shown;
  } cases[] = {{sb::RuntimePlatform::LinuxPlayer, true},
               {sb::RuntimePlatform::WindowsPlayer, true},
               {sb::RuntimePlatform::OSXPlayer, true},
               {sb::RuntimePlatform::Android, false},
               {sb::RuntimePlatform::IPhonePlayer, false}};
  for (const auto& c : cases) {
    HarnessConfig hc;
    hc.platform = c.platform;
    Harness h(hc);
    sb::GameObject* quit = sb::GameObject::Create("QuitButton");
    quit->SetActive(!c.shown);
    auto* keeper = sb::GameObject::Create("Keeper")->AddComponent<ShutDownButton>();
    keeper->activateItems = {quit};
    h.Step();
    EXPECT_EQ(quit->activeSelf(), c.shown) << static_cast<int>(c.platform);
    if (c.shown) {
      keeper->ShutDownApplication();
      EXPECT_TRUE(sb::LogRing::Contains("Shutting down..."));
      EXPECT_FALSE(h.world().Step()) << "the game ends";
    }
  }
  Harness h;
  bool built = false;
  sb::SceneManager::Register(0, "Players", [&] { built = true; });
  sb::SceneManager::Register(7, "Splash", [] { sb::GameObject::Create("Splash")->AddComponent<SplashScreen>(); });
  h.LoadScene(7);
  h.Step();
  EXPECT_TRUE(built);
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 0);
}

// On a wide screen the veil behind the victory panel covers the whole screen, so no model or grid sticks out
// round the panel undimmed; it comes and goes with the panel and takes no press.
TEST(BuildSceneLayout, TheVictoryVeilCoversAWideScreenWhileThePanelIsUp) {
  HarnessConfig hc = playertest::Config(playertest::kFixtureLevels);
  hc.width = 2400;
  hc.height = 1080;
  Harness h(hc);
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Mia", error)) << error;
  h.Step(90);
  sb::GameObject* veil = sb::UiTesting::Find("VictoryVeil");
  ASSERT_NE(veil, nullptr);
  EXPECT_FALSE(veil->activeInHierarchy());
  ASSERT_TRUE(h.TapObject(sb::GameObject::Find("grid_X0_Z0_Y1")));
  h.Step(30);
  ASSERT_TRUE(h.TapObject(sb::GameObject::Find("grid_X1_Z1_Y1")));
  h.Step(30);
  ASSERT_TRUE(h.TapObject(sb::GameObject::Find("ModelPieceY1X0Z0")));
  h.Step(40);
  ASSERT_TRUE(sb::UiTesting::Press(h, "CheckButton"));
  ASSERT_TRUE(h.StepUntil([] {
    sb::GameObject* p = sb::UiTesting::Find("VictoryPanel");
    return p && p->activeInHierarchy();
  }));
  h.Step();
  EXPECT_TRUE(veil->activeInHierarchy());
  const Rect r = sb::UiTesting::ScreenRectOf(veil);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 2400);
  EXPECT_EQ(r.height, 1080);
  EXPECT_FALSE(veil->GetComponent<sb::Image>()->raycastTarget);
}

}  // namespace
