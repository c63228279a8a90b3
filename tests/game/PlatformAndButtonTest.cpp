// The platform tests that pick desktop behaviour, and the check button kept square on every screen.
#include <gtest/gtest.h>

#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "scoring/CheckPlatform.hpp"
#include "scoring/PreserveCheckButton.hpp"

namespace {

TEST(CheckPlatform, DesktopsPlayWithTheMouse) {
  using P = sb::RuntimePlatform;
  struct Case {
    P platform;
    bool pc, wsa;
  };
  // The two answers are independent: WindowsEditor is pc but not wsa, WSAPlayerARM is wsa but not
  // pc, and WindowsPlayer is both. OSXEditor and OSXPlayer differ in pc too.
  const Case cases[] = {
      {P::WindowsPlayer, true, true}, {P::WindowsEditor, true, false}, {P::LinuxPlayer, true, false},
      {P::OSXEditor, true, false},    {P::OSXPlayer, false, false},    {P::WSAPlayerX64, true, true},
      {P::WSAPlayerARM, false, true}, {P::Android, false, false},      {P::IPhonePlayer, false, false},
  };
  for (const Case& c : cases) {
    sb::HarnessConfig config;
    config.platform = c.platform;
    // The static checks take no argument, so the case's platform can reach them only through this
    // harness, which ends with its turn of the loop before the next is built.
    sb::Harness h(config);
    EXPECT_EQ(CheckPlatform::ShouldFunctionAsPc(), c.pc) << static_cast<int>(c.platform);
    EXPECT_EQ(CheckPlatform::IsWSA_Application(), c.wsa) << static_cast<int>(c.platform);
  }
  // A desktop told to behave as a phone plays by touch.
  sb::HarnessConfig touch;
  touch.touch = true;
  sb::Harness h(touch);
  EXPECT_FALSE(CheckPlatform::ShouldFunctionAsPc());
}

TEST(PreserveCheckButton, KeepsTheButtonSquare) {
  sb::HarnessConfig config;
  config.width = 1280;
  config.height = 720;
  sb::Harness h(config);
  sb::GameObject* canvas = sb::CreateCanvas("UICanvas");
  sb::GameObject* button = sb::CreateUiObject("CheckButton", canvas);
  auto* rt = button->GetComponent<sb::RectTransform>();
  rt->anchorMin = {0.8f, 0.05f};
  rt->anchorMax = {0.95f, 0.25f};
  // With no extra size the rect is just the span of its anchors: 0.15 * 1280 = 192 pixels wide and
  // 0.2 * 720 = 144 high.
  rt->sizeDelta = {0, 0};
  button->AddComponent<PreserveCheckButton>();
  h.Step();
  // The right edge and the height stay, and the left edge moves in: 144 / 1280 = 0.1125, so 0.95 -
  // 0.1125 = 0.8375.
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.95f - 0.2f * 720.0f / 1280.0f);
  const sb::Rect r = rt->GetScreenRect();
  EXPECT_NEAR(r.width, r.height, 0.5f);
}

}  // namespace
