// The review prompt of the player-selection scene: on the 7th to 13th start of the scene a small "Review game"
// button comes up by the feedback button. It asks whether the game is enjoyed; those who enjoy it are asked for
// a rating in the store (when the game has a store address), the others for some feedback. Either way the
// store page and the feedback form sit behind the grown-ups' gate, and the prompt goes for good after the
// second answer. Without a store address it asks only for feedback.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class Feedback;
class FeedbackAdultCheck;

class ReviewPanelBehaviour : public sb::Behaviour<ReviewPanelBehaviour> {
 public:
  sb::Handle<sb::Text> mediumFont[2];  // the answers: [0] no / decline, [1] yes / accept
  sb::Handle<sb::Text> largeFont;      // the question
  sb::Handle<sb::Text> buttonText[2];  // the rate button's text and its shadow
  sb::GameObjectRef coverPanel, mainPanel, rateRect;
  sb::GameObjectRef noButton, yesButton;
  sb::Handle<Feedback> feedback;
  sb::Handle<FeedbackAdultCheck> adultCheck;
  std::string storeAddress;  // empty: no store, the prompt asks only for feedback
  int phase = 0;              // 0 the first question, 1 the second
  bool isLiking = false;
  bool switching = false;     // the texts are changing: the answers wait

  static constexpr int kFadeFrames = 15;

  void Start() override;
  void OnDestroy() override;
  void PressRateButton();    // "ReviewRateButton"
  void PressReviewButton();  // yes / accept: "ReviewYesButton"
  void PressCloseButton();   // no / decline: "ReviewNoButton"
  void SwapTextLanguages();

  // The store address the game was built with (a build setting, empty by default); only an https address counts.
  static std::string ConfiguredStoreAddress();

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Switch();
  void SetTexts();
  void Retire();
};
