/*
 * Runs the review prompt as two questions shown on the same panel. The rate button opens it, the
 * first answer sets isLiking and fades to the second question, and the second answer retires the
 * prompt. SetTexts derives the wording from phase, isLiking and storeAddress, so these must be set
 * before it is called.
 */
#include "playerselect/ReviewPanelBehaviour.hpp"

#include "playerselect/Feedback.hpp"
#include "playerselect/FeedbackAdultCheck.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "progress/GameSettings.hpp"

#ifndef SB_STORE_ADDRESS
#define SB_STORE_ADDRESS ""
#endif

namespace {

void SetAlpha(sb::Text* t, float a) {
  if (t) t->color.a = a;
}

void SetUsable(sb::GameObject* o, bool usable) {
  if (o)
    if (auto* b = o->GetComponent<sb::Button>()) b->interactable = usable;
}

}  // namespace

std::string ReviewPanelBehaviour::ConfiguredStoreAddress() {
  const std::string a = SB_STORE_ADDRESS;
  // Matches only at position 0; any other address comes back empty, which this panel treats as
  // having no store.
  return a.rfind("https://", 0) == 0 ? a : std::string();
}

void ReviewPanelBehaviour::Start() {
  Ref::reviewGamePanel = gameObject();
  if (mainPanel) mainPanel->SetActive(false);
  if (coverPanel) coverPanel->SetActive(false);
  if (rateRect) rateRect->SetActive(true);
  SwapTextLanguages();
}

void ReviewPanelBehaviour::OnDestroy() {
  // Leaves the reference alone if another panel has taken it over.
  if (Ref::reviewGamePanel.get() == gameObject()) Ref::reviewGamePanel.Reset();
}

void ReviewPanelBehaviour::SetTexts() {
  const bool second = phase == 1;
  const bool store = !storeAddress.empty();
  // For example, phase 1 with isLiking true asks "review.store", and with false "review.feedback";
  // in phase 0 isLiking has no effect.
  if (largeFont)
    largeFont->text = lang::Text(!second ? "review.question" : (isLiking ? "review.store" : "review.feedback"));
  if (mediumFont[0]) mediumFont[0]->text = lang::Text(second ? "review.decline" : "review.no");
  if (mediumFont[1]) mediumFont[1]->text = lang::Text(second ? "review.accept" : "review.yes");
  for (auto& t : buttonText)
    if (t) t->text = lang::Text(store ? "review.rate" : "review.rate.feedback");
}

void ReviewPanelBehaviour::SwapTextLanguages() { SetTexts(); }

void ReviewPanelBehaviour::PressRateButton() {
  Ref::PlaySelect();
  // With no store there is nothing to rate in: straight to the feedback question.
  if (storeAddress.empty()) {
    phase = 1;
    isLiking = false;
  }
  SetTexts();
  if (coverPanel) {
    coverPanel->SetActive(true);
    coverPanel->transform().SetAsLastSibling();
  }
  if (mainPanel) {
    mainPanel->SetActive(true);
    mainPanel->transform().SetAsLastSibling();
  }
  if (rateRect) rateRect->SetActive(false);
}

void ReviewPanelBehaviour::PressReviewButton() {
  if (switching) return;
  Ref::PlaySelect();
  if (phase == 0) {
    isLiking = true;
    StartRoutine(Switch());
    return;
  }
  // Retire destroys this object at the end of the press, so the callbacks capture their own copies
  // of the handle and the address instead of using this.
  sb::Handle<Feedback> form = feedback;
  if (isLiking && !storeAddress.empty()) {
    const std::string address = storeAddress;
    if (auto* gate = adultCheck.get()) gate->Ask([address] { sb::Application::OpenURL(address); });
  } else if (auto* gate = adultCheck.get()) {
    gate->Ask([form] {
      if (form) form->OpenForm();
    });
  }
  Retire();
}

void ReviewPanelBehaviour::PressCloseButton() {
  if (switching) return;
  Ref::PlaySelect();
  if (phase == 0) {
    isLiking = false;
    StartRoutine(Switch());
    return;
  }
  Retire();
}

// Fades the three texts out, changes them while they are invisible, and fades them back in. Both
// answers are locked throughout, so a quick second press cannot answer a question not yet
// readable.
sb::Routine ReviewPanelBehaviour::Switch() {
  switching = true;
  SetUsable(noButton.get(), false);
  SetUsable(yesButton.get(), false);
  for (int i = 1; i <= kFadeFrames; ++i) {
    // With 15 frames, alpha goes from 14/15 on the first pass to exactly 0 on the last.
    const float a = 1 - static_cast<float>(i) / kFadeFrames;
    SetAlpha(largeFont.get(), a);
    SetAlpha(mediumFont[0].get(), a);
    SetAlpha(mediumFont[1].get(), a);
    co_await sb::WaitForEndOfFrame{};
  }
  phase = 1;
  SetTexts();
  for (int i = 1; i <= kFadeFrames; ++i) {
    const float a = static_cast<float>(i) / kFadeFrames;
    SetAlpha(largeFont.get(), a);
    SetAlpha(mediumFont[0].get(), a);
    SetAlpha(mediumFont[1].get(), a);
    co_await sb::WaitForEndOfFrame{};
  }
  SetUsable(noButton.get(), true);
  SetUsable(yesButton.get(), true);
  switching = false;
}

void ReviewPanelBehaviour::Retire() {
  // Records the answer before anything is destroyed, falling back on the active settings when the
  // hub holds none.
  if (GameSettings* s = Ref::settings ? Ref::settings.get() : GameSettings::Active()) s->ReviewGiven();
  sb::Debug::Log("Review prompt: answered, not shown again");
  // Cleared here at once, so nobody finds the panel through the hub while it is being destroyed.
  if (Ref::reviewGamePanel.get() == gameObject()) Ref::reviewGamePanel.Reset();
  if (coverPanel) sb::Destroy(coverPanel.get());
  if (mainPanel) sb::Destroy(mainPanel.get());
  if (rateRect) sb::Destroy(rateRect.get());
  sb::Destroy(gameObject());
}
