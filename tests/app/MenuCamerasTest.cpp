// The menu cameras: the level-select camera slides along z between its limits with a swipe, a quarter as far on
// a phone, and neither menu camera listens to letters typed into a name.
#include <gtest/gtest.h>

#include "camera/CameraControlLevelSelect.hpp"
#include "camera/MainMenuCameraControl.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"

namespace {

// One finger swipes by `dy` pixels a frame for `frames` frames.
void Swipe(sb::Harness& h, float dy, int frames) {
  sb::Vector2 p{400, 360};
  h.input().TouchDown(0, p);
  h.Step();
  for (int i = 0; i < frames; ++i) {
    p.y += dy;
    h.input().TouchMove(0, p);
    h.Step();
  }
  h.input().TouchUp(0, p);
  h.Step();
}

TEST(MenuCameras, ASwipeUpSlidesTheLevelSelectCameraDownToItsLimitAndNoFurther) {
  struct Case {
    sb::RuntimePlatform platform;
    float perFrame;  // units a frame of a long swipe
  };
  for (const Case c : {Case{sb::RuntimePlatform::LinuxPlayer, 8}, Case{sb::RuntimePlatform::Android, 2}}) {
    sb::HarnessConfig cfg;
    cfg.platform = c.platform;
    sb::Harness h(cfg);
    auto* cam = sb::GameObject::Create("LevelSelectCamera");
    cam->transform().SetPosition({0, 0, 60});
    cam->AddComponent<CameraControlLevelSelect>();
    h.Step();
    Swipe(h, 20, 2);
    EXPECT_FLOAT_EQ(cam->transform().position().z, 60 - 2 * c.perFrame);
    Swipe(h, 20, 30);
    EXPECT_FLOAT_EQ(cam->transform().position().z, 35);  // held at the limit, never past it
    Swipe(h, -20, 1);
    EXPECT_FLOAT_EQ(cam->transform().position().z, 35 + c.perFrame);
  }
}

TEST(MenuCameras, TheKeysTurnAndSlideButNotWhileANameIsTyped) {
  sb::Harness h;
  auto* rig = sb::GameObject::Create("MenuRig");
  rig->AddComponent<MainMenuCameraControl>();
  auto* cam = sb::GameObject::Create("LevelSelectCamera");
  cam->transform().SetPosition({0, 0, 100});
  cam->AddComponent<CameraControlLevelSelect>();
  auto* canvas = sb::CreateCanvas("Canvas");
  auto* field = sb::CreateUiObject("NameField", canvas)->AddComponent<sb::InputField>();
  h.Step();
  h.input().KeyDown(sb::KeyCode::W);
  h.Step(4);
  h.input().KeyUp(sb::KeyCode::W);
  h.Step();
  EXPECT_NEAR(rig->transform().eulerAngles().y, 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(cam->transform().position().z, 104);
  field->ActivateInputField();
  h.input().KeyDown(sb::KeyCode::S);
  h.Step(4);
  h.input().KeyUp(sb::KeyCode::S);
  h.Step();
  EXPECT_NEAR(rig->transform().eulerAngles().y, 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(cam->transform().position().z, 104);
}

}  // namespace
