/*
 * Builds the mouse picture with a hidden glow over each button, then fades one glow up and down.
 * Create makes the objects, HighlightButton starts the glow routine, and DisposeMouseTutorial ends
 * it through the shared stopAnimations flag before the picture is destroyed.
 */
#include "guidance/MouseTutorial.hpp"

#include "art/Icons.hpp"
#include "art/TutorialArt.hpp"

namespace {

constexpr int kGlowFrames = 90;  // frames of a rise of the glow, and of its fall
constexpr int kDisposeFrames = 5;

void SetAlpha(sb::GameObject* o, float a) {
  if (!o) return;
  if (auto* img = o->GetComponent<sb::Image>()) img->color = {1, 1, 1, a};
}

}  // namespace

void MouseTutorial::HighlightButton(int button) {
  // One glow at a time: a second request is ignored while one runs, even for the other button.
  if (buttonHiglighting) return;
  buttonHiglighting = true;
  sb::GameObjectRef glow = button == kRight ? rightButton : leftButton;
  SetAlpha(glow.get(), 0);
  StartRoutine(Glow(glow));
}

sb::Routine MouseTutorial::Glow(sb::GameObjectRef glow) {
  for (;;) {
    for (int j = 1; j < kGlowFrames && !stopAnimations; ++j) {
      SetAlpha(glow.get(), static_cast<float>(j) / kGlowFrames);
      co_await sb::WaitForEndOfFrame{};
    }
    for (int i = kGlowFrames; i >= 0 && !stopAnimations; --i) {
      SetAlpha(glow.get(), static_cast<float>(i) / kGlowFrames);
      co_await sb::WaitForEndOfFrame{};
    }
    // Once the flag is set neither loop above waits for a frame, so without this break the outer
    // loop would spin forever and hang the game.
    if (stopAnimations) break;
  }
  buttonHiglighting = false;
}

void MouseTutorial::DisposeMouseTutorial() {
  stopAnimations = true;
  StartRoutine(Dispose());
}

sb::Routine MouseTutorial::Dispose() {
  // These frames let Glow see the flag and finish before its object goes.
  for (int i = 0; i < kDisposeFrames; ++i) co_await sb::WaitForEndOfFrame{};
  sb::Destroy(gameObject());
}

MouseTutorial* MouseTutorial::Create(sb::GameObject* canvas, float sizePx) {
  sb::GameObject* root = sb::CreateUiObject("MouseTutorial", canvas);
  auto* rt = root->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  // Anchor and pivot are both at the bottom middle, so the offset below is the gap under the
  // picture: 24 pixels for a size of 160.
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {sizePx, sizePx};
  rt->SetAnchoredPosition({0, sizePx * 0.15f});
  const int px = art::PictureSizeFor(sizePx);
  auto* img = root->AddComponent<sb::Image>();
  img->sprite = art::MouseSprite(px);
  img->preserveAspect = true;
  img->raycastTarget = false;  // a picture: taps go through it to the model
  auto* tut = root->AddComponent<MouseTutorial>();
  for (bool right : {false, true}) {
    sb::GameObject* g = sb::CreateUiObject(right ? "RightButtonGlow" : "LeftButtonGlow", root);
    auto* grt = g->GetComponent<sb::RectTransform>();
    // Stretched over the whole parent with no extra size, so the glow lines up with the mouse
    // picture.
    grt->anchorMin = {0, 0};
    grt->anchorMax = {1, 1};
    grt->sizeDelta = {0, 0};
    grt->SetAnchoredPosition({0, 0});
    auto* gi = g->AddComponent<sb::Image>();
    gi->sprite = art::MouseButtonGlowSprite(px, right);
    gi->preserveAspect = true;
    gi->raycastTarget = false;
    gi->color = {1, 1, 1, 0};
    (right ? tut->rightButton : tut->leftButton) = g;
  }
  return tut;
}
