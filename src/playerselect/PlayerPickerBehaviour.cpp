#include "playerselect/PlayerPickerBehaviour.hpp"

#include <cmath>

#include "playerselect/FindPlayers.hpp"
#include "playerselect/LoadingIndicator.hpp"
#include "playerselect/PassPlayerName.hpp"
#include "playerselect/PlayerOptions.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "progress/PlayerInfo.hpp"

namespace {

constexpr int kBuildScene = 1;
constexpr float kFrame = 1.0f / 60.0f;  // the frame the counts are written for
constexpr int kGlowSteps = 120;
constexpr int kGrowSteps = 60;
constexpr float kGrowStep = 0.01f;
constexpr int kShrinkSteps = 20;
constexpr float kHiddenScale = 0.02f;
constexpr int kBobSteps = 120;
constexpr float kBobStep = 0.1f;        // canvas units (TouchControlPlayerSelect's), per step
constexpr float kBobOfEntry = 0.0129f;  // pixels a canvas unit, per pixel of the entry's height

// Whether the finger is still on the screen.
bool FingerDown(int finger) {
  for (int i = 0; i < sb::Input::touchCount(); ++i) {
    const sb::Touch t = sb::Input::GetTouch(i);
    if (t.fingerId == finger) return t.phase != sb::TouchPhase::Ended && t.phase != sb::TouchPhase::Canceled;
  }
  return false;
}

// The finger that pressed this frame: one whose touch began, the nearest to the entry; -1 for none (the mouse).
int PressingFinger(const sb::RectTransform* rect) {
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < sb::Input::touchCount(); ++i) {
    const sb::Touch t = sb::Input::GetTouch(i);
    if (t.phase != sb::TouchPhase::Began) continue;
    const float d = rect ? glm::length(t.position - rect->screenCenter()) : 0;
    if (best < 0 || d < bestDistance) best = t.fingerId, bestDistance = d;
  }
  if (best < 0)
    for (int i = 0; i < sb::Input::touchCount(); ++i) {
      const sb::Touch t = sb::Input::GetTouch(i);
      if (t.phase != sb::TouchPhase::Ended && t.phase != sb::TouchPhase::Canceled) return t.fingerId;
    }
  return best;
}

}  // namespace

bool PlayerPickerBehaviour::isAddPlayer() const { return pickerName == FindPlayers::kAddPlayer; }

void PlayerPickerBehaviour::Awake() {
  // The entry's own parts (a copy of the template finds them in itself).
  auto textOf = [this](const char* n) -> sb::Text* {
    sb::Transform* t = transform().Find(n);
    return t ? t->gameObject()->GetComponent<sb::Text>() : nullptr;
  };
  auto imageOf = [this](const char* n) -> sb::Image* {
    sb::Transform* t = transform().Find(n);
    return t ? t->gameObject()->GetComponent<sb::Image>() : nullptr;
  };
  nameText.Reset(textOf("NameText"));
  shadow.Reset(textOf("NameShadow"));
  img.Reset(imageOf("Picture"));
  imgShadow.Reset(imageOf("PictureShadow"));
  button.Reset(GetComponent<sb::Button>());
  rect.Reset(GetComponent<sb::RectTransform>());
  auto* trigger = GetComponent<sb::PointerHandler>();
  if (!trigger) trigger = gameObject()->AddComponent<sb::PointerHandler>();
  trigger->onPointerDown = [self = sb::Handle<PlayerPickerBehaviour>(this)](sb::Vector2) {
    if (self) self->Pressed();
  };
}

void PlayerPickerBehaviour::Start() { StartRoutine(Bob()); }

void PlayerPickerBehaviour::Pressed() {
  if (!allowClick) return;
  TouchControlPlayerSelect* control = Ref::touchControl();
  if (control) {
    if (control->starting || control->PanelOpen()) return;
    // 1. The list moved this frame: this press was part of a drag.
    if (control->hasMoved) return;
    // A press on a rolling drum catches it; it is no tap.
    if (control->CatchRolling()) return;
  }
  StartRoutine(TapOrLongPress(PressingFinger(rect.get())));
}

void PlayerPickerBehaviour::KeyTap() {
  if (!allowClick || !gameObject()->activeInHierarchy()) return;
  StartRoutine(TapAccepted());
}

sb::Routine PlayerPickerBehaviour::TapOrLongPress(int finger) {
  TouchControlPlayerSelect* control = Ref::touchControl();
  auto moved = [&] {
    control = Ref::touchControl();
    return control && control->hasMoved;
  };
  const float tapTime = (kTapFrames + 0.5f) * kFrame;
  const float longTime = (kTapFrames + kLongPressFrames - 0.5f) * kFrame;
  float held = 0;
  if (finger < 0) {
    // The mouse: a click is a tap, unless the press rolled the list; held still for as long as a long press, it
    // opens the options as a finger does.
    while (sb::Input::GetMouseButton(0)) {
      co_await sb::WaitForNextFrame{};
      held += sb::Time::unscaledDeltaTime();
      if (moved()) co_return;
      if (held >= longTime && sb::Input::GetMouseButton(0)) {
        LongPress();
        co_return;
      }
    }
    StartRoutine(TapAccepted());
    co_return;
  }
  // 2. The finger is already off: a tap.
  if (!FingerDown(finger)) {
    StartRoutine(TapAccepted());
    co_return;
  }
  for (;;) {
    co_await sb::WaitForNextFrame{};
    held += sb::Time::unscaledDeltaTime();
    if (moved()) co_return;
    if (!FingerDown(finger)) {
      // 3. Lifted within the tap's time: a tap; later (before a long press): nothing.
      if (held <= tapTime) StartRoutine(TapAccepted());
      co_return;
    }
    // 4. Held on: a long press.
    if (held >= longTime) {
      LongPress();
      co_return;
    }
  }
}

void PlayerPickerBehaviour::LongPress() {
  if (isAddPlayer()) return;
  TouchControlPlayerSelect* control = Ref::touchControl();
  if (control && (control->starting || control->PanelOpen())) return;
  if (Ref::scriptObject)
    if (auto* options = Ref::scriptObject->GetComponent<PlayerOptions>()) options->Open(pickerName);
}

sb::Routine PlayerPickerBehaviour::TapAccepted() {
  // One start per scene: a second finger, or a press on another entry meanwhile, starts nothing more.
  TouchControlPlayerSelect* control = Ref::touchControl();
  if (control) {
    if (control->starting || control->PanelOpen()) co_return;
    control->starting = true;
  }
  Ref::PlaySelect();
  ToggleItemsInteractable(false, pickerName);
  co_await sb::WaitForSeconds{kPlayDelay};
  Play();
}

void PlayerPickerBehaviour::Play() {
  if (isAddPlayer()) {
    // The name card answers the tap; the entry itself steps aside behind it (shrunk to nothing: this runs in
    // the entry's own routine, which hiding the entry would end).
    steppedAside_ = true;
    transform().SetLocalScale({0, 0, 0});
    if (sb::GameObject* field = sb::GameObject::FindWithTag("InputField"))
      if (auto* pass = field->GetComponent<PassPlayerName>()) pass->OpenNameInput();
    return;
  }
  PlayerInfo* info = Ref::pI.get();
  if (!info) {
    sb::Debug::LogWarning("PlayerPickerBehaviour: no player record to start the game with");
    return;
  }
  info->playerName = pickerName;
  info->sequence = true;
  if (sb::GameObject* li = Ref::loadingIndicator.get())
    if (auto* indicator = li->GetComponent<LoadingIndicator>()) indicator->Show();
  sb::SceneManager::LoadScene(kBuildScene);
}

void PlayerPickerBehaviour::ToggleItemsInteractable(bool interactable, const std::string& stayActive) {
  (void)stayActive;
  allowClick = false;
  if (FindPlayers* finder = Ref::findPlayers())
    for (const sb::GameObjectRef& e : finder->playerPickers) {
      if (!e || e.get() == gameObject()) continue;
      if (auto* other = e->GetComponent<PlayerPickerBehaviour>()) {
        other->allowClick = false;
        other->Shrink();
      }
    }
  if (!interactable) Grow();
}

void PlayerPickerBehaviour::StartGlow() {
  if (gameObject()->activeInHierarchy()) StartRoutine(Glow());
}

void PlayerPickerBehaviour::Grow() {
  if (gameObject()->activeInHierarchy()) StartRoutine(GrowRoutine());
}

void PlayerPickerBehaviour::Shrink() {
  if (gameObject()->activeInHierarchy()) StartRoutine(ShrinkRoutine());
}

sb::Routine PlayerPickerBehaviour::Glow() {
  for (;;) {
    for (int i = 0; i <= kGlowSteps; ++i) {
      if (sb::Image* face = GetComponent<sb::Image>())
        face->color.a = 0.5f + 0.5f * std::sin(static_cast<float>(i) * sb::Mathf::PI / kGlowSteps);
      co_await sb::WaitForNextFrame{};
    }
  }
}

sb::Routine PlayerPickerBehaviour::GrowRoutine() {
  for (int i = 1; i <= kGrowSteps && !steppedAside_; ++i) {
    const float d = kGrowStep * std::sin(static_cast<float>(i) * sb::Mathf::PI / 2 / kGrowSteps);
    transform().SetLocalScale(transform().localScale() + sb::Vector3(d, d, d));
    co_await sb::WaitForNextFrame{};
  }
}

sb::Routine PlayerPickerBehaviour::ShrinkRoutine() {
  if (sb::Button* b = button.get()) b->interactable = false;
  if (auto* trigger = GetComponent<sb::PointerHandler>()) trigger->SetEnabled(false);
  for (int i = 1; i <= kShrinkSteps; ++i) {
    const float d = (static_cast<float>(i) / kShrinkSteps) / 5.0f;
    sb::Vector3 s = transform().localScale() - sb::Vector3(d, d, d);
    s = glm::max(s, sb::Vector3(0.0f));
    transform().SetLocalScale(s);
    if (s.x <= kHiddenScale) break;
    co_await sb::WaitForNextFrame{};
  }
  gameObject()->SetActive(false);
}

sb::Routine PlayerPickerBehaviour::Bob() {
  // Each entry starts at its own point of the cycle, so the list bobs out of step.
  // In step with the entry's own size (on a landscape screen, about the drum's canvas units), so entries
  // bob as gently on a screen held upright, where they stand closer together.
  const float unit = rect ? rect->sizeDelta.y * kBobOfEntry : TouchControlPlayerSelect::PixelsPerUnit();
  auto step = [&](int i) {
    const float dy = kBobStep * std::sin(static_cast<float>(i) * 2 * sb::Mathf::PI / kBobSteps) * unit;
    if (!steppedAside_) transform().Translate({0, dy, 0});
  };
  int i = sb::Random::Range(0, kBobSteps + 1);
  for (int k = 0; k < i; ++k) step(k);
  for (;;) {
    co_await sb::WaitForNextFrame{};
    co_await sb::WaitForNextFrame{};
    step(i);
    i = (i + 1) % kBobSteps;
  }
}
