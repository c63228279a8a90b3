// The grown-ups' gate in front of the feedback form and of every web address the game opens: a sum written in
// words ("seven plus five") whose answer is typed in figures. A child who cannot read yet does not get through
// by tapping about; three wrong answers close the gate.
#pragma once

#include <functional>

#include "platform/Platform.hpp"

class FeedbackAdultCheck : public sb::Behaviour<FeedbackAdultCheck> {
 public:
  sb::GameObjectRef panel;            // the gate, shown while it asks
  sb::Handle<sb::Text> questionText;  // the sum in words
  sb::Handle<sb::InputField> answer;  // where the grown-up types the figures
  sb::Handle<sb::Text> messageText;   // "That was not right ..."

  static constexpr int kLowest = 3, kHighest = 9;  // the numbers of the sum, both named in words
  static constexpr int kTries = 3;

  // Shows the gate with a new sum; `passed` runs once the right answer is given.
  void Ask(std::function<void()> passed);
  void PressOk();     // "AdultCheckOk"
  void PressClose();  // "AdultCheckClose"
  bool open() const { return panel && panel->activeSelf(); }
  int expected() const { return a_ + b_; }
  // The sum's words again, in the language now chosen.
  void SwapLanguage();

  bool WantsUpdate() const override { return false; }

 private:
  void NewSum();
  int a_ = 0, b_ = 0, tries_ = 0;
  std::function<void()> passed_;
};
