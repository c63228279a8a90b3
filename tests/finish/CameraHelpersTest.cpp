// The building-scene camera's helpers: the follow that keeps a camera above the anchor, and the tilt slider.
#include <gtest/gtest.h>

#include "camera/CameraAngleAdjustSlider.hpp"
#include "camera/HandleCamera.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"

namespace finish {
namespace {

// A bare world with a camera anchor in the scene's hub.
struct AnchorWorld {
  sb::Harness h;
  sb::GameObject* anchor = nullptr;
  AnchorWorld() {
    anchor = sb::GameObject::Create("CameraAnchor");
    anchor->transform().SetPosition({3, 1, 2});
    Data::cameraAnchor = anchor;
    Data::gridZ = 6;
  }
  ~AnchorWorld() { Data::cameraAnchor = nullptr; }
};

TEST(HandleCamera, FollowsSmoothlyToAboveTheAnchorAndZoomMovesTheAnchor) {
  AnchorWorld w;
  sb::GameObject* cam = sb::GameObject::Create("Camera");
  auto* follow = cam->AddComponent<HandleCamera>();
  const sb::Vector3 goal{3, 13, 2 - 0.5f * 6};
  w.h.Step(2);
  const float early = glm::length(cam->transform().position() - goal);
  EXPECT_GT(early, 1.0f);  // smoothed, not a jump
  w.h.Step(240);
  EXPECT_NEAR(glm::length(cam->transform().position() - goal), 0, 1e-2f);
  follow->Zoom(-2);
  EXPECT_FLOAT_EQ(w.anchor->transform().position().y, -1);
  w.h.Step(240);
  EXPECT_NEAR(cam->transform().position().y, 11, 1e-2f);
  // Switched off, it stays where it is.
  follow->control = false;
  follow->Zoom(5);
  w.h.Step(30);
  EXPECT_NEAR(cam->transform().position().y, 11, 1e-2f);
}

TEST(CameraAngleAdjustSlider, FirstTiltsByFifteenDegreesThenByEachChange) {
  AnchorWorld w;
  sb::GameObject* canvas = sb::CreateCanvas("Canvas");
  sb::GameObject* sliderObj = sb::CreateUiObject("TiltSlider", canvas);
  auto* slider = sliderObj->AddComponent<sb::Slider>();
  slider->SetMaxValue(100);
  sb::GameObject* cam = sb::GameObject::Create("Camera");
  cam->transform().SetPosition({3, 1, -8});  // level with the anchor, 10 units in front of it
  auto* tilt = cam->AddComponent<CameraAngleAdjustSlider>();
  tilt->cameraSlider = slider;
  slider->onValueChanged.AddListener([tilt](float) { tilt->AdjustCameraAngle(); });
  w.h.Step();
  auto pitchOf = [&] {
    const sb::Vector3 d = w.anchor->transform().position() - cam->transform().position();
    return std::atan2(d.y, glm::length(sb::Vector2{d.x, d.z})) * sb::Mathf::Rad2Deg;
  };
  EXPECT_NEAR(pitchOf(), -15, 1e-3f);  // 80 - 65: the camera rose by 15 degrees about the anchor
  const sb::Rect r = sliderObj->GetComponent<sb::RectTransform>()->GetScreenRect();
  EXPECT_NEAR(r.x + r.width / 2, sb::Screen::width() - 35.0f, 0.5f);
  EXPECT_NEAR(r.height, static_cast<float>(2 * sb::Screen::height() / 3), 0.5f);
  slider->SetValue(70);
  EXPECT_NEAR(pitchOf(), -5, 1e-3f);
  EXPECT_FLOAT_EQ(tilt->prevValue, 70);
}

}  // namespace
}  // namespace finish
