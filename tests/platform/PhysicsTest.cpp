// Ray casts against box colliders, cameras, and taps on objects through the camera.
#include "Probe.hpp"
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;
using sbtest::Journal;

namespace {

// Checks that rays, camera conversions and taps agree on where objects stand in the world. The ray
// tests place colliders with Box and ask through Hit, which turns a cast into the struck object or
// null. The tap tests put probed blocks before a camera, feed pointer input to the harness and
// step frames so that presses and releases reach the objects. What the objects heard is read back
// from the Journal, a single static list shared by all tests, so it is emptied after set-up and
// before the input under test.
GameObject* Box(const std::string& name, Vector3 pos, Vector3 scale = {1, 1, 1}, Quaternion rot = Quat::Identity()) {
  auto* o = GameObject::Create(name);
  o->transform().SetPosition(pos);
  o->transform().SetLocalScale(scale);
  o->transform().SetRotation(rot);
  o->AddComponent<BoxCollider>();
  return o;
}

struct PhysicsTest : ::testing::Test {
  Harness h;
  // The direction is normalized so that the distance comes back in world units; it must not have
  // zero length. On a miss the result is null and *distance keeps whatever the caller put there.
  GameObject* Hit(Vector3 origin, Vector3 dir, float* distance = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({origin, glm::normalize(dir)}, hit)) return nullptr;
    if (distance) *distance = hit.distance;
    return hit.gameObject;
  }
};

TEST_F(PhysicsTest, RayHitsTheNearestEnabledColliderOnAnActiveObject) {
  auto* far = Box("far", {0, 0, 10});
  auto* near = Box("near", {0, 0, 5});
  float d = 0;
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, &d), near);
  // The near box is centred at z = 5 and one unit deep, so its front face is at 5 - 0.5 = 4.5.
  EXPECT_NEAR(d, 4.5f, 1e-4);
  // RaycastAll does not stop at the first box: near and far lie on the same line and both count.
  EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}).size(), 2u);

  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  // Each change alone must take near out of the ray's way, and its undo must bring it back. No
  // frame is stepped in between, so ray casts have to see the new state at once. The lambdas use
  // near, so they may run only before it is destroyed below.
  const Case cases[] = {
      {"ignored layer", [&] { near->layer = Layers::IgnoreRaycast; }, [&] { near->layer = Layers::Default; }},
      {"collider disabled", [&] { near->GetComponent<BoxCollider>()->SetEnabled(false); },
       [&] { near->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object hidden", [&] { near->SetActive(false); }, [&] { near->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}), far);
    c.undo();
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}), near);
  }
  Destroy(near);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}), far) << "a destroyed collider is gone at once";
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, -1}), nullptr);
  RaycastHit hit;
  // With near gone, the first face on the ray is far's at 10 - 0.5 = 9.5, over the limit of 5.
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 5.0f)) << "beyond the distance";
}

TEST_F(PhysicsTest, ScaledAndTurnedBoxesAreHitOnTheirTrueShape) {
  struct Case {
    const char* what;
    Vector3 scale;
    Quaternion rot;
    // These are the collider's own centre and size, in the object's local space, so the object's
    // scale and rotation act on them too.
    Vector3 center, size;
    Vector3 origin, dir;
    bool hit;
    float distance;
  };
  // A unit square turned by 45 degrees reaches 0.7071 from its centre. A ray at x = 0.6 meets its
  // side 0.7071 - 0.6 = 0.1071 before the centre, and one at x = 0.72 passes the corner. The moved
  // centre (0, 1, 0) under scale 2 stands at y = 2 with its top at 3, so a ray from y = 10 travels
  // 7. The tile has no thickness and is still hit, at y = -0.5. A ray that starts inside a box, or
  // meets one scaled to zero width, hits nothing.
  const Case cases[] = {
      {"wide box", {4, 1, 1}, Quat::Identity(), {0, 0, 0}, {1, 1, 1}, {1.8f, 0, -5}, {0, 0, 1}, true, 4.5f},
      {"narrow miss", {1, 1, 1}, Quat::Identity(), {0, 0, 0}, {1, 1, 1}, {1.8f, 0, -5}, {0, 0, 1}, false, 0},
      {"turned 45: corner nearer", {1, 1, 1}, Quat::Euler(0, 45, 0), {0, 0, 0}, {1, 1, 1}, {0, 0, -5}, {0, 0, 1},
       true, 5 - 0.70710678f},
      {"turned 45: a point beyond the square's side", {1, 1, 1}, Quat::Euler(0, 45, 0), {0, 0, 0}, {1, 1, 1},
       {0.6f, 0, -5}, {0, 0, 1}, true, 5 - 0.1071068f},
      {"turned 45: past the corner", {1, 1, 1}, Quat::Euler(0, 45, 0), {0, 0, 0}, {1, 1, 1}, {0.72f, 0, -5},
       {0, 0, 1}, false, 0},
      {"flat tile, from above", {1, 1, 1}, Quat::Identity(), {0, -0.5f, 0}, {1, 0, 1}, {0.2f, 5, 0.2f},
       {0, -1, 0}, true, 5.5f},
      {"moved centre", {2, 2, 2}, Quat::Identity(), {0, 1, 0}, {1, 1, 1}, {0, 10, 0}, {0, -1, 0}, true, 7},
      {"ray starting inside", {1, 1, 1}, Quat::Identity(), {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, false, 0},
      {"scaled to nothing", {0, 1, 1}, Quat::Identity(), {0, 0, 0}, {1, 1, 1}, {0, 0, -5}, {0, 0, 1}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* o = Box("b", {0, 0, 0}, c.scale, c.rot);
    auto* bc = o->GetComponent<BoxCollider>();
    bc->center = c.center;
    bc->size = c.size;
    float d = -1;
    GameObject* got = Hit(c.origin, c.dir, &d);
    EXPECT_EQ(got != nullptr, c.hit);
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-3);
    }
    // Every case puts its box at the origin, so one left over from the previous case could answer
    // the next ray.
    DestroyImmediate(o);
    h.Step();
  }
}

TEST_F(PhysicsTest, ABoxUnderAScaledTurnedParentIsHitWhereItStands) {
  auto* parent = GameObject::Create("Model");
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().SetRotation(Quat::Euler(0, 90, 0));
  auto* child = Box("piece", {0, 0, 0});
  // With false the child keeps its local values instead of its world placement, so it takes on the
  // parent's scale and becomes 2 units wide.
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({1, 0, 0});  // world (0, 0, -2)
  float d = 0;
  EXPECT_EQ(Hit({0, 10, -2}, {0, -1, 0}, &d), child);
  // Half of the doubled height is 1, so the top face is at y = 1 and the ray from y = 10 travels
  // 9.
  EXPECT_NEAR(d, 9, 1e-4);
  // The child would stand at (2, 0, 0) if the parent's scale were applied without its turn;
  // nothing may be hit there.
  EXPECT_EQ(Hit({2, 10, 0}, {0, -1, 0}), nullptr);
}

// The expected pixels follow from a screen of 1280 by 720, whose centre is (640, 360).
TEST_F(PhysicsTest, CameraConvertsBetweenWorldScreenAndViewport) {
  auto* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  camObj->transform().SetPosition({0, 0, -10});
  // The main camera is found by its tag, so the tag has to be set before this lookup.
  ASSERT_EQ(Camera::main(), cam);

  // Straight ahead lands in the centre; z is the distance in front.
  Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 640, 1e-2);
  EXPECT_NEAR(s.y, 360, 1e-2);
  EXPECT_NEAR(s.z, 10, 1e-4);
  // Up and right on screen are up and right in the world; the origin is bottom left.
  Vector3 ur = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(ur.x, 640);
  EXPECT_GT(ur.y, 360);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
  // The top edge of the view is fov/2 up.
  float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  // At distance 10 the top edge is 10 * tan(30) = 5.77 up, which matches a vertical view of 60
  // degrees. Viewport y runs from 0 at the bottom to 1 at the top.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 0}).y, 1, 1e-4);

  // Converting a pixel to the world and back must return the same pixel and depth. A point 5 along
  // the pixel's ray must land on that pixel too, but its depth is not compared, because 5 is
  // measured along the ray and not straight ahead.
  for (Vector2 p : {Vector2{100, 600}, Vector2{640, 360}, Vector2{1279, 1}}) {
    Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 7});
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
    EXPECT_NEAR(back.z, 7, 1e-3);
    Ray r = cam->ScreenPointToRay(p);
    Vector3 onRay = cam->WorldToScreenPoint(r.GetPoint(5));
    EXPECT_NEAR(onRay.x, p.x, 1e-2);
    EXPECT_NEAR(onRay.y, p.y, 1e-2);
  }
  // 320 / 1280 and 180 / 720 are both 0.25, which a float holds exactly, so plain equality works.
  // The z value passes through unchanged.
  EXPECT_EQ(cam->ScreenToViewportPoint({320, 180, 3}), Vector3(0.25f, 0.25f, 3));
  EXPECT_EQ(cam->ViewportToScreenPoint({0.5f, 1, 0}), Vector3(640, 720, 0));

  // Orthographic: size is half the view height; rays run parallel.
  cam->orthographic = true;
  cam->orthographicSize = 5;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 0}).y, 720, 1e-2);
  // This point lies 40 in front of the camera and the one before it 10, yet both land on the top
  // edge, as there is no perspective.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 30}).y, 720, 1e-2);
  EXPECT_EQ(cam->ScreenPointToRay({10, 10}).direction, Vector3(0, 0, 1));

  // The projection is ready for OpenGL: points between the planes land in clip z [-1, 1].
  cam->orthographic = false;
  for (float z : {cam->nearClipPlane, 10.0f, cam->farClipPlane}) {
    // The camera stands at z = -10 and looks along +z, so -10 + z is a point z units in front of
    // it. Dividing by w turns the clip position into the range that is checked.
    Vector4 clip = cam->projectionMatrix() * cam->viewMatrix() * Vector4(0, 0, -10 + z, 1);
    EXPECT_GE(clip.z / clip.w, -1.0001f);
    EXPECT_LE(clip.z / clip.w, 1.0001f);
  }

  camObj->tag = "Untagged";
  EXPECT_EQ(Camera::main(), nullptr);
}

// A camera looking at two blocks side by side, as the building scene does.
struct TapTest : ::testing::Test {
  Harness h;
  GameObject *left = nullptr, *right = nullptr;
  // The hook installed in SetUp reads this on each call, so a test can change the answer between a
  // press and its release.
  bool interfaceTakes = false;
  void SetUp() override {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 5, -8});
    cam->transform().LookAt(Vector3{0, 0, 0});
    left = sbtest::MakeProbed("left");
    left->transform().SetPosition({-1.5f, 0, 0});
    left->AddComponent<BoxCollider>();
    right = sbtest::MakeProbed("right");
    right->transform().SetPosition({1.5f, 0, 0});
    right->AddComponent<BoxCollider>();
    h.world().pointerOverInterface = [this](Vector2) { return interfaceTakes; };
    // Runs the probes through their first frame before the journal is emptied, so their start-up
    // entries do not mix with a test's own.
    h.Step();
    Journal().clear();
  }
  // Returns the mouse entries in the order they were heard and drops the rest. The whole journal
  // is emptied, so the next call sees only what came later.
  std::vector<std::string> Taps() {
    std::vector<std::string> out;
    for (auto& j : Journal())
      if (j.find("OnMouse") != std::string::npos) out.push_back(j);
    Journal().clear();
    return out;
  }
};

TEST_F(TapTest, PressAndReleaseOverTheSameColliderIsATap) {
  ASSERT_TRUE(h.TapObject(left));
  EXPECT_EQ(Taps(), (std::vector<std::string>{"left.OnMouseDown", "left.OnMouseUpAsButton"}));
  h.TouchTap(3, h.ScreenPointOf(right));  // a finger taps too
  EXPECT_EQ(Taps(), (std::vector<std::string>{"right.OnMouseDown", "right.OnMouseUpAsButton"}));
  h.TapScreen({5, 5});  // empty space
  EXPECT_TRUE(Taps().empty());
}

TEST_F(TapTest, PressAndReleaseOverDifferentCollidersIsNoTap) {
  // The release lands on right, so left hears only its press, and right hears nothing because no
  // press began there.
  h.Drag(h.ScreenPointOf(left), h.ScreenPointOf(right), 4);
  EXPECT_EQ(Taps(), (std::vector<std::string>{"left.OnMouseDown"}));
  h.input().TouchDown(0, h.ScreenPointOf(right));
  h.Step();
  // The finger moves away and lifts within one frame; the release must be judged at {5, 5}, not at
  // the place of the press.
  h.input().TouchMove(0, {5, 5});
  h.input().TouchUp(0, {5, 5});
  h.Step();
  EXPECT_EQ(Taps(), (std::vector<std::string>{"right.OnMouseDown"}));
}

TEST_F(TapTest, APressTheInterfaceTakesIsNoTap) {
  // The interface now claims every position, so the press must not reach left although the block
  // lies under the pointer.
  interfaceTakes = true;
  h.TapObject(left);
  EXPECT_TRUE(Taps().empty());
  // Pressed on the interface, released over the block: still no tap.
  h.input().MouseDown(h.ScreenPointOf(left));
  h.Step();
  // At the release nothing covers the block any more, so only the fact that the press was taken
  // can prevent the tap.
  interfaceTakes = false;
  h.input().MouseUp(h.ScreenPointOf(left));
  h.Step();
  EXPECT_TRUE(Taps().empty());
}

TEST_F(TapTest, IgnoredLayerHiddenObjectsAndDisabledCollidersAreNeverTapped) {
  left->layer = Layers::IgnoreRaycast;
  h.TapObject(left);
  // left and right are out of reach for different reasons, and the one check below covers both
  // attempts.
  right->GetComponent<BoxCollider>()->SetEnabled(false);
  h.TapObject(right);
  EXPECT_TRUE(Taps().empty());
  Destroy(left);
  // The collider is switched on again so that being hidden is the only thing that keeps right from
  // being tapped.
  right->GetComponent<BoxCollider>()->SetEnabled(true);
  right->SetActive(false);
  EXPECT_FALSE(h.TapObject(nullptr));
  h.TapScreen(h.ScreenPointOf(right));
  EXPECT_TRUE(Taps().empty());
}

TEST_F(TapTest, ABlockDestroyedByItsOwnPressIsNotTappedOnRelease) {
  struct Eraser : Behaviour<Eraser> {
    int ups = 0;
    void OnMouseDown() override { Destroy(gameObject()); }
    void OnMouseUpAsButton() override { ++ups; }
  };
  auto* e = left->AddComponent<Eraser>();
  h.Step();
  // The handle tests false once its component is destroyed, so it can be asked after the tap, when
  // the plain pointer e must no longer be used.
  Handle<Eraser> handle = e;
  h.TapObject(left);
  EXPECT_FALSE(handle);
  // left also carries a probe from SetUp, which would have noted the release had it still been
  // delivered.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "left.OnMouseUpAsButton"), 0);
}

TEST_F(TapTest, ATapHandlerThatThrowsIsLoggedAndTheObjectsOtherComponentsStillHearTheTap) {
  struct Broken : Behaviour<Broken> {
    void OnMouseDown() override { throw std::runtime_error("no sound clip"); }
  };
  auto* broken = GameObject::Create("broken");
  // Broken is added ahead of the probe on the same object, so its exception must be caught for
  // each component and not end the round for the rest.
  broken->AddComponent<Broken>();
  broken->AddComponent<sbtest::Probe>("broken");
  broken->AddComponent<BoxCollider>();
  // The object stands further back at x = 0. The blocks begin at x = -1 and x = 1, so the camera
  // sees it through the gap between them.
  broken->transform().SetPosition({0, 0, 3});
  h.Step();
  Journal().clear();
  ASSERT_TRUE(h.TapObject(broken));
  EXPECT_TRUE(LogRing::Contains("Broken: no sound clip"));
  EXPECT_EQ(Taps(), (std::vector<std::string>{"broken.OnMouseDown", "broken.OnMouseUpAsButton"}));
}

TEST(TapTouchMode, WithTheMouseAsAFingerPressesBecomeTouchZeroAndStillTap) {
  HarnessConfig hc;
  hc.touch = true;
  hc.platform = RuntimePlatform::Android;
  Harness h(hc);
  EXPECT_TRUE(Input::mouseActsAsTouch());
  EXPECT_TRUE(Application::isMobilePlatform());
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -5});
  auto* block = sbtest::MakeProbed("block");
  block->AddComponent<BoxCollider>();
  // The journal outlives each test, so entries from earlier ones and the block's own start-up are
  // dropped here.
  Journal().clear();

  Vector2 p = h.ScreenPointOf(block);
  h.input().MouseDown(p);
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Input queued before a Step shows in that frame: a move of 3 pixels gives Moved with a delta of
  // (3, 0), and the next Step without input gives Stationary.
  h.input().MouseMove(p + Vector2(3, 0));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  h.input().MouseUp(p + Vector2(3, 0));
  h.Step();
  // An ended touch can still be read during the frame of its release and is gone one Step later.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // The count must be exactly one: the same click may not be delivered once as a mouse and again
  // as a finger.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "block.OnMouseUpAsButton"), 1);
}

}  // namespace
