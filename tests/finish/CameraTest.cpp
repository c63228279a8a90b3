// The building-scene camera: by touch (one finger turns and tilts, two fingers zoom) on a phone, by mouse on a
// desktop; the opening zoom and the drive after a failed level. A drag that turns the camera is never also a tap.
#include "FinishFixture.hpp"
#include "camera/ComputerCamera.hpp"

namespace finish {
namespace {

float Yaw(sb::GameObject* o) { return o->transform().eulerAngles().y; }
float Pitch() { return Data::mainCamera->transform().eulerAngles().x; }
sb::Camera* MainCam() { return Data::mainCamera->GetComponent<sb::Camera>(); }

// One finger: down at `from`, through `path` one point a frame, up where `release()` says at the end.
template <class Release>
void Finger(Finish& g, sb::Vector2 from, const std::vector<sb::Vector2>& path, Release release) {
  g.h.input().TouchDown(0, from);
  g.h.Step();
  for (sb::Vector2 p : path) {
    g.h.input().TouchMove(0, p);
    g.h.Step();
  }
  g.h.input().TouchUp(0, release());
  g.h.Step();
}

std::vector<sb::Vector2> Line(sb::Vector2 a, sb::Vector2 b, int frames) {
  std::vector<sb::Vector2> out;
  for (int i = 1; i <= frames; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
  return out;
}

TEST(TouchCamera, ADragTurnsTheModelAndPlacesNothingThoughItEndsOnTheCellItStartedOn) {
  Finish g(/*touch=*/true);
  g.Play();
  ASSERT_TRUE(Data::touchScreenCamera->enabled());
  sb::GameObject* cell = Finish::Cell(0, 0);
  const sb::Vector2 start = g.h.ScreenPointOf(cell);
  const float yaw = Yaw(Data::model.get());

  std::vector<sb::Vector2> path = Line(start, start + sb::Vector2{320, 0}, 12);
  bool flagDuringDrag = false;
  g.h.input().TouchDown(0, start);
  g.h.Step();
  for (sb::Vector2 p : path) {
    g.h.input().TouchMove(0, p);
    g.h.Step();
    flagDuringDrag |= Data::touchScreenCamera->hasRotated;
  }
  // The finger goes back to where the cell now is on the screen and lifts there.
  for (int i = 0; i < 3; ++i) {
    g.h.input().TouchMove(0, g.h.ScreenPointOf(cell));
    g.h.Step();
  }
  g.h.input().TouchUp(0, g.h.ScreenPointOf(cell));
  g.h.Step();
  EXPECT_TRUE(flagDuringDrag);
  EXPECT_GT(std::abs(sb::Mathf::DeltaAngle(yaw, Yaw(Data::model.get()))), 10.0f);
  // The target turned with it (copy exercise).
  EXPECT_NEAR(sb::Mathf::DeltaAngle(Yaw(Data::model.get()), Yaw(Data::infoModel.get())), 0.0f, 1e-3f);
  g.h.Step(kArriveFrames);
  EXPECT_EQ(Finish::Placed(0, 0), 0);
  EXPECT_EQ(Data::numberOfSteps, 0);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_FALSE(Data::touchScreenCamera->hasRotated);  // cleared shortly after the finger lifted

  // A plain tap afterwards places a block.
  g.h.TouchTap(0, g.h.ScreenPointOf(cell));
  g.h.Step(kArriveFrames);
  EXPECT_NE(Finish::Placed(0, 0), 0);
}

TEST(TouchCamera, AShortWiggleIsStillATap) {
  Finish g(/*touch=*/true);
  g.Play();
  const sb::Vector2 at = g.h.ScreenPointOf(Finish::Cell(0, 0));
  const float yaw = Yaw(Data::model.get());
  std::vector<sb::Vector2> path = Line(at, at + sb::Vector2{30, 20}, 4);
  for (sb::Vector2 p : Line(at + sb::Vector2{30, 20}, at, 4)) path.push_back(p);
  Finger(g, at, path, [&] { return at; });
  g.h.Step(kArriveFrames);
  EXPECT_FLOAT_EQ(Yaw(Data::model.get()), yaw);
  EXPECT_FALSE(Data::touchScreenCamera->hasRotated);
  EXPECT_NE(Finish::Placed(0, 0), 0);
}

TEST(TouchCamera, ASlowDragStartsTurningAfterFortyFrames) {
  Finish g(/*touch=*/true);
  g.Play();
  const sb::Vector2 from{0.6f * sb::Screen::width(), 0.3f * sb::Screen::height()};
  const float yaw = Yaw(Data::model.get());
  g.h.input().TouchDown(0, from);
  g.h.Step();
  int firstTurn = -1;
  for (int i = 1; i <= 70; ++i) {
    g.h.input().TouchMove(0, from + sb::Vector2{static_cast<float>(i), 0});  // a pixel a frame
    g.h.Step();
    if (firstTurn < 0 && Yaw(Data::model.get()) != yaw) firstTurn = i;
  }
  g.h.input().TouchUp(0, from + sb::Vector2{70, 0});
  g.h.Step();
  EXPECT_GE(firstTurn, 40);
  EXPECT_LE(firstTurn, 45);
}

TEST(TouchCamera, ADragInTheLeftStripMovesNothing) {
  Finish g(/*touch=*/true);
  g.Play();
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
  const float yaw = Yaw(Data::model.get()), pitch = Pitch();
  const sb::Vector2 from{0.02f * W, 0.85f * H};
  Finger(g, from, Line(from, {0.14f * W, 0.6f * H}, 40), [&] { return sb::Vector2{0.14f * W, 0.6f * H}; });
  EXPECT_FLOAT_EQ(Yaw(Data::model.get()), yaw);
  EXPECT_FLOAT_EQ(Pitch(), pitch);
}

TEST(TouchCamera, TiltStaysWithinItsBoundsAndIsRefusedRatherThanClamped) {
  Finish g(/*touch=*/true);
  g.Play();
  auto* cam = Data::touchScreenCamera.get();
  const float H = static_cast<float>(sb::Screen::height());
  const sb::Vector2 mid{0.6f * sb::Screen::width(), 0.5f * H};
  // Long drags up (the camera lowers) and down (it rises), far past both bounds.
  for (float dir : {1.0f, -1.0f}) {
    float lowest = 360, highest = -360;
    g.h.input().TouchDown(0, mid);
    g.h.Step();
    sb::Vector2 p = mid;
    for (int i = 0; i < 120; ++i) {
      p.y += dir * 6;
      if (p.y < 10 || p.y > H - 10) p.y = mid.y;  // keep the finger on the screen, always moving the same way
      g.h.input().TouchMove(0, p);
      g.h.Step();
      lowest = std::min(lowest, Pitch());
      highest = std::max(highest, Pitch());
    }
    g.h.input().TouchUp(0, p);
    g.h.Step(10);
    SCOPED_TRACE(dir);
    EXPECT_GE(lowest, cam->minCamAngle - 1e-3f);
    EXPECT_LE(highest, cam->maxCamAngle + 1e-3f);
    // It got near the bound it was driven to: a refused step leaves the last allowed one standing.
    if (dir > 0) {
      EXPECT_LT(lowest, cam->minCamAngle + cam->maxTiltSpeed + 0.5f);
    } else {
      EXPECT_GT(highest, cam->maxCamAngle - cam->maxTiltSpeed - 0.5f);
    }
  }
}

TEST(TouchCamera, APinchZoomsWithinItsBoundsAndTurnsNothing) {
  Finish g(/*touch=*/true);
  g.Play();
  auto* cam = Data::touchScreenCamera.get();
  const float yaw = Yaw(Data::model.get());
  const sb::Vector2 mid{0.6f * sb::Screen::width(), 0.5f * sb::Screen::height()};
  for (float dir : {-1.0f, 1.0f}) {  // fingers closing (wider view), then opening (closer)
    const float from = dir < 0 ? 300 : 20;
    g.h.input().TouchDown(0, mid - sb::Vector2{from, 0});
    g.h.input().TouchDown(1, mid + sb::Vector2{from, 0});
    g.h.Step();
    for (int i = 1; i <= 40; ++i) {
      const float d = from + dir * 7 * static_cast<float>(i);
      g.h.input().TouchMove(0, mid - sb::Vector2{d, 0});
      g.h.input().TouchMove(1, mid + sb::Vector2{d, 0});
      g.h.Step();
      ASSERT_GE(MainCam()->fieldOfView, cam->minimumZoom - 1e-3f);
      ASSERT_LE(MainCam()->fieldOfView, cam->maximumZoom + 1e-3f);
    }
    const float last = from + dir * 7 * 40;
    g.h.input().TouchUp(0, mid - sb::Vector2{last, 0});
    g.h.input().TouchUp(1, mid + sb::Vector2{last, 0});
    g.h.Step(10);
    EXPECT_FLOAT_EQ(MainCam()->fieldOfView, dir < 0 ? cam->maximumZoom : cam->minimumZoom);
    // The hint layer's camera follows.
    EXPECT_FLOAT_EQ(cam->UIcamera->GetComponent<sb::Camera>()->fieldOfView, MainCam()->fieldOfView);
  }
  EXPECT_FLOAT_EQ(Yaw(Data::model.get()), yaw);
}

TEST(TouchCamera, FromRestTheFirstTurnIsOneAndAHalfDegreesTowardsTheDrag) {
  struct Case {
    float dx;
    bool symmetry;
    float turn;
  };
  Finish g(/*touch=*/true);
  g.Play();
  auto* cam = Data::touchScreenCamera.get();
  for (Case c : {Case{2, false, -1.5f}, Case{-2, false, 1.5f}, Case{2, true, -1.5f}}) {
    SCOPED_TRACE(c.dx);
    Data::symmetryMode = c.symmetry;
    const float model = Yaw(Data::model.get()), info = Yaw(Data::infoModel.get());
    cam->curSpeed = {0, 0};
    cam->touchDeltaPosition = {c.dx, 0};
    cam->Rotate();
    EXPECT_NEAR(sb::Mathf::DeltaAngle(model, Yaw(Data::model.get())), c.turn, 1e-3f);
    // In the symmetry exercise the target stays still (it turns with "Model" in a real one).
    EXPECT_NEAR(sb::Mathf::DeltaAngle(info, Yaw(Data::infoModel.get())), c.symmetry ? 0 : c.turn, 1e-3f);
  }
  Data::symmetryMode = false;
}

TEST(TouchCamera, ThePanStepStaysDefinedWhenItsBoundsCross) {
  Finish g(/*touch=*/true);
  g.Play();
  auto* cam = Data::touchScreenCamera.get();
  // A last step far above the largest change: the bound of the next step lies on the other side of zero.
  cam->maxTiltSpeed = 6;
  cam->maxDelta = {3, 1};
  cam->curSpeed = {0, 5};
  const float pitch = Pitch();
  cam->touchDeltaPosition = {0, -200};
  cam->Pan();
  EXPECT_GE(cam->curSpeed.y, 0);
  EXPECT_LE(cam->curSpeed.y, 6.5f);
  EXPECT_TRUE(std::isfinite(Pitch()));
  EXPECT_LE(std::abs(sb::Mathf::DeltaAngle(pitch, Pitch())), 6.5f);
}

TEST(TouchCamera, SpeedsFollowTheScreenDensityAndAreHalvedOnIos) {
  float android = 0;
  for (auto platform : {sb::RuntimePlatform::Android, sb::RuntimePlatform::IPhonePlayer}) {
    sb::HarnessConfig cfg = Finish::Config(true, 1);
    cfg.platform = platform;
    sb::Harness h(cfg);
    scenes::RegisterGameScenes();
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs("Mia", error));
    h.Step(3);
    const float speed = Data::touchScreenCamera->turnSpeed;
    // The harness screen has 96 dpi: the speeds given for 115 dpi grow by 115 / 96.
    if (platform == sb::RuntimePlatform::Android) {
      android = speed;
      EXPECT_NEAR(speed, TouchScreenCamera().turnSpeed * 115.0f / 96.0f, 1e-4f);
    } else {
      EXPECT_NEAR(speed, android / 2, 1e-4f);
    }
  }
}

TEST(OpeningZoom, EndsNarrowerOnScreensWiderThanFourByThree) {
  struct Case {
    int w, h;
    float fov;
  };
  for (Case c : {Case{1024, 768, 60.0f}, Case{1280, 720, 60.0f - 25.0f * (1280.0f / 720 - 1.3333334f)},
                 Case{2400, 1080, 60.0f - 25.0f * (2400.0f / 1080 - 1.3333334f)}}) {
    SCOPED_TRACE(c.w);
    sb::HarnessConfig cfg = Finish::Config(false, 1);
    cfg.width = c.w;
    cfg.height = c.h;
    sb::Harness h(cfg);
    scenes::RegisterGameScenes();
    std::string error;
    ASSERT_TRUE(scenes::StartPlayAs("Mia", error));
    h.Step(2);
    EXPECT_GT(MainCam()->fieldOfView, 150.0f);  // it starts wide open
    EXPECT_FALSE(Data::touchScreenCamera->control);
    h.Step(70);
    EXPECT_NEAR(MainCam()->fieldOfView, c.fov, 1e-3f);
    EXPECT_TRUE(Data::touchScreenCamera->control);
  }
}

TEST(TouchCamera, AfterAFailedLevelADragDoesNotGiveTapsBack) {
  Finish g(/*touch=*/true);
  g.Play();
  for (int k = 0; k < 5; ++k) g.Mistake();
  g.h.Step(100);
  const sb::Vector2 mid{0.6f * sb::Screen::width(), 0.4f * sb::Screen::height()};
  Finger(g, mid, Line(mid, mid + sb::Vector2{300, 0}, 12), [&] { return mid + sb::Vector2{300, 0}; });
  g.h.Step(30);
  EXPECT_TRUE(Data::touchScreenCamera->hasRotated);
  EXPECT_EQ(Finish::Cell(0, 0)->layer, sb::Layers::IgnoreRaycast);
}

TEST(MouseCamera, RightButtonTurnsWheelTiltsMiddleButtonMoves) {
  Finish g;
  g.Play();
  ASSERT_TRUE(Data::computerCamera->enabled());
  const sb::Vector2 mid{640, 360};
  const float yaw = Yaw(Data::model.get());
  // Held a little to the right of where it was pressed, the models keep turning (to the left).
  g.h.input().MouseMove(mid);
  g.h.input().MouseDown(mid, 1);
  g.h.Step();
  g.h.input().MouseMove(mid + sb::Vector2{128, 0});
  g.h.Step(10);
  g.h.input().MouseUp(mid + sb::Vector2{128, 0}, 1);
  g.h.Step();
  const float turned = sb::Mathf::DeltaAngle(yaw, Yaw(Data::model.get()));
  EXPECT_LT(turned, -5.0f);
  EXPECT_NEAR(sb::Mathf::DeltaAngle(Yaw(Data::model.get()), Yaw(Data::infoModel.get())), 0, 1e-3f);
  g.h.Step(5);
  EXPECT_FLOAT_EQ(sb::Mathf::DeltaAngle(yaw, Yaw(Data::model.get())), turned);  // released: it stops

  // A wheel notch towards the player tilts the camera down by ten small steps about the anchor.
  const float pitch = Pitch();
  const float distance =
      glm::length(Data::mainCamera->transform().position() - Data::cameraAnchor->transform().position());
  g.h.Scroll(-1);
  g.h.Step(20);
  EXPECT_NEAR(sb::Mathf::DeltaAngle(pitch, Pitch()), -10 * Data::computerCamera->panSpeed, 1e-2f);
  EXPECT_NEAR(glm::length(Data::mainCamera->transform().position() - Data::cameraAnchor->transform().position()),
              distance, 1e-3f);

  // The middle button held above its press point moves the camera forwards.
  const sb::Vector3 before = Data::mainCamera->transform().position();
  g.h.input().MouseDown(mid, 2);
  g.h.Step();
  g.h.input().MouseMove(mid + sb::Vector2{0, 72});
  g.h.Step(5);
  g.h.input().MouseUp(mid + sb::Vector2{0, 72}, 2);
  g.h.Step();
  const sb::Vector3 moved = Data::mainCamera->transform().position() - before;
  EXPECT_GT(glm::dot(moved, Data::mainCamera->transform().forward()), 0.05f);
}

// The wheel turned on and on, both ways: the camera never tilts under the grid nor over the top; it stays
// within the touch camera's pitch limits, and turns back from either end at once.
TEST(MouseCamera, TheWheelKeepsTheTouchCamerasPitchLimits) {
  Finish g;
  g.Play();
  ASSERT_TRUE(Data::computerCamera->enabled());
  const float lo = Data::touchScreenCamera->minCamAngle, hi = Data::touchScreenCamera->maxCamAngle;
  auto signedPitch = [] {
    const float x = Pitch();
    return x > 180 ? x - 360 : x;
  };
  const float start = signedPitch();
  ASSERT_TRUE(start >= lo && start <= hi) << start;
  for (float notch : {-1.0f, 1.0f}) {
    SCOPED_TRACE(notch);
    for (int i = 0; i < 40; ++i) {
      g.h.Scroll(notch);
      g.h.Step(12);
      const float p = signedPitch();
      ASSERT_GE(p, lo - 1e-3f);
      ASSERT_LE(p, hi + 1e-3f);
      ASSERT_GT(Data::mainCamera->transform().up().y, 0);
    }
    // At the limit: the other way moves at once.
    const float atLimit = signedPitch();
    EXPECT_NEAR(atLimit, notch < 0 ? lo : hi, 10 * Data::computerCamera->panSpeed);
    g.h.Scroll(-notch);
    g.h.Step(12);
    EXPECT_GT(std::abs(signedPitch() - atLimit), 1.0f);
  }
}

}  // namespace
}  // namespace finish
