// The input snapshot: every component of a frame reads the same state, from real or injected events.
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;

namespace {

// Records what Input said during its Update.
struct Reader : Behaviour<Reader> {
  // One entry per frame, its words in a fixed order, so a test can compare whole runs of frames. A
  // frame without input still adds "touches0".
  std::vector<std::string> seen;
  void Update() override {
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "down ";
    if (Input::GetMouseButton(0)) s += "held ";
    if (Input::GetMouseButtonUp(0)) s += "up ";
    if (Input::GetKeyDown(KeyCode::Escape)) s += "back ";
    // The declaration is also the test: an axis at zero is false and adds no word.
    if (float v = Input::GetAxisRaw("Vertical")) s += "vertical" + std::to_string(static_cast<int>(v)) + " ";
    // The axis moves by 0.1 for each unit scrolled, so Scroll(-2) reads as -0.2 and is written as
    // "wheel-2".
    if (float w = Input::GetAxis("Mouse ScrollWheel")) s += "wheel" + std::to_string(static_cast<int>(w * 10)) + " ";
    if (!Input::inputString().empty()) s += "text:" + Input::inputString() + " ";
    s += "touches" + std::to_string(Input::touchCount());
    seen.push_back(s);
  }
};

struct InputTest : ::testing::Test {
  Harness h;
  Reader* r = nullptr;
  void SetUp() override {
    r = GameObject::Create("reader")->AddComponent<Reader>();
    // One frame is run and its entry dropped, so the first entry left belongs to the first frame a
    // test steps.
    h.Step();
    r->seen.clear();
  }
};

TEST_F(InputTest, DesktopMouseButtonsKeysAxesAndTextAsComponentsSeeThem) {
  // TapScreen and PressKey step two frames each, Scroll and TypeText one each, while calls on
  // input() only queue events until Step. That makes 2 + 2 + 2 + 1 + 1 + 1 = 9 entries.
  h.TapScreen({10, 20});
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
  h.PressKey(KeyCode::Escape);
  h.input().KeyDown(KeyCode::W);
  h.Step(2);
  // Both events land in the same frame, so the axis goes from 1 straight to -1 with no zero frame
  // between.
  h.input().KeyUp(KeyCode::W);
  h.input().KeyDown(KeyCode::DownArrow);
  h.Step();
  // No step follows here; the release is taken in by Scroll's frame, which is why that entry has
  // no vertical word.
  h.input().KeyUp(KeyCode::DownArrow);
  h.Scroll(-2);
  h.TypeText("Åsa");
  EXPECT_EQ(r->seen, (std::vector<std::string>{
                         "down held touches0",  // no touches on the desktop without --touch
                         "up touches0",
                         "back touches0",
                         "touches0",
                         "vertical1 touches0",
                         "vertical1 touches0",
                         "vertical-1 touches0",
                         "wheel-2 touches0",
                         "text:Åsa touches0",
                     }));
  EXPECT_FALSE(Input::touchSupported());
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
  h.input().MouseDown({1, 1});
  h.input().MouseUp({1, 1});
  h.Step();
  // Both edges show but "held " does not, so a component that only asks GetMouseButton misses such
  // a quick click.
  EXPECT_EQ(r->seen.back(), "down up touches0");
}

TEST_F(InputTest, ATouchThatBeginsAndEndsInOneFrameStillShowsItsBeginning) {
  std::vector<TouchPhase> phases;
  h.input().TouchDown(2, {50, 60});
  h.input().TouchUp(2, {50, 60});
  for (int i = 0; i < 3; ++i) {
    h.Step();
    // Canceled stands here for a frame without touches. The release is held over by a frame:
    // Began, then Ended, then nothing.
    phases.push_back(Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Canceled}));
}

TEST_F(InputTest, TwoFingersKeepTheirIdsAndMovements) {
  h.input().TouchDown(0, {10, 10});
  h.input().TouchDown(1, {100, 100});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  h.input().TouchMove(1, {110, 90});
  // Moves within a frame add up: from (100, 100) by way of (110, 90) to (120, 80) is (20, -20),
  // not just the last move's (10, -10).
  h.input().TouchMove(1, {120, 80});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(20, -20));
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads as an empty touch";
  h.input().TouchUp(0, {10, 10});
  // The first frame shows the lifted finger as Ended and the second drops it. The other finger
  // then moves to index 0 but keeps id 1, so a finger must be followed by its id, not its index.
  h.Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST(KeyNames, NamesFromScriptsAndTheCommandLine) {
  EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("up"), KeyCode::UpArrow);
  EXPECT_EQ(KeyFromName("F11"), KeyCode::F11);
  EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyFromName("nonsense"), KeyCode::None);
}

// Every letter, digit and named key is reachable by its name, and each key's own name leads back to it.
TEST(KeyNames, EveryKeyTheGameKnowsHasAName) {
  // Relies on the key values having no gaps. None is skipped because it is the answer for an
  // unknown name, and Count because it only marks the end.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    ASSERT_FALSE(KeyName(key).empty()) << "key " << k << " has no name";
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  // Case does not matter and some keys have short forms. The last entries are near misses: "f13"
  // and "aa" must not match on their first letters.
  const struct {
    const char* name;
    KeyCode key;
  } cases[] = {{"a", KeyCode::A}, {"Q", KeyCode::Q}, {"z", KeyCode::Z},           {"0", KeyCode::Alpha0},
               {"9", KeyCode::Alpha9}, {"f1", KeyCode::F1}, {"F12", KeyCode::F12}, {"pageup", KeyCode::PageUp},
               {"enter", KeyCode::Return}, {"esc", KeyCode::Escape}, {"f13", KeyCode::None}, {"", KeyCode::None},
               {"aa", KeyCode::None}};
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << "'" << c.name << "'";
  for (std::string_view n : KeyNames()) EXPECT_NE(KeyFromName(n), KeyCode::None) << n;
}

// F11 toggles full screen when it comes through the input, as it does from the keyboard, a script or a test;
// holding it down toggles once.
TEST(KeyNames, F11TogglesFullScreenThroughTheInput) {
  Harness h;
  ASSERT_FALSE(Screen::fullScreen());
  h.PressKey(KeyCode::F11);
  EXPECT_TRUE(Screen::fullScreen());
  h.input().KeyDown(KeyCode::F11);
  h.Step();
  // If the repeat counted there would be three toggles in all, and the screen would end up full;
  // with two it ends up windowed.
  h.input().KeyDown(KeyCode::F11);  // a repeat while held
  h.Step();
  h.input().KeyUp(KeyCode::F11);
  h.Step();
  EXPECT_FALSE(Screen::fullScreen());
  h.PressKey(KeyCode::F);  // a letter is only a letter
  EXPECT_FALSE(Screen::fullScreen());
}

TEST(ScreenTest, TheScreenAndApplicationFollowTheConfiguration) {
  HarnessConfig hc;
  hc.width = 720;
  hc.height = 1280;
  Harness h(hc);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  // Nothing sets the orientation; it follows from the height being greater than the width.
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  Rect safe = Screen::safeArea();
  EXPECT_EQ(safe.width, 720);
  EXPECT_EQ(safe.height, 1280);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::isEditor());
  Application::SetTargetFrameRate(60);
  QualitySettings::SetVSyncCount(0);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  h.Step(3);
  EXPECT_EQ(Time::frameCount(), 3);
  // Harness time moves 1/60 s a step, however long the step really takes, so three steps give 0.05
  // s.
  EXPECT_NEAR(Time::time(), 3 / 60.0, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 1 / 60.0, 1e-7);
  // Step's result tells the caller whether to go on; after Quit the next call returns false.
  EXPECT_TRUE(h.world().Step());
  Application::Quit();
  EXPECT_FALSE(h.world().Step());
}

}  // namespace
