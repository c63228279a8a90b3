/*
 * Asks a sum in words and runs a stored callback once it is answered correctly. Ask stores the
 * callback and resets the tries; PressOk then runs it, sets a new sum, or closes the gate after
 * the last try. One callback is held at a time, so a second Ask replaces the first, and PressClose
 * drops it without running it.
 */
#include "playerselect/FeedbackAdultCheck.hpp"

#include <cctype>

#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"

namespace {

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

// The figures typed, blanks round them left out; -1 for anything else.
int ReadAnswer(const std::string& typed) {
  size_t a = 0, b = typed.size();
  while (a < b && std::isspace(static_cast<unsigned char>(typed[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(typed[b - 1]))) --b;
  // Three figures at most keep n below 1000. The -1 for unreadable input never matches, since the
  // smallest sum is 6.
  if (a == b || b - a > 3) return -1;
  int n = 0;
  for (size_t i = a; i < b; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(typed[i]))) return -1;
    n = n * 10 + (typed[i] - '0');
  }
  return n;
}

}  // namespace

void FeedbackAdultCheck::Ask(std::function<void()> passed) {
  passed_ = std::move(passed);
  tries_ = 0;
  if (messageText) messageText->text.clear();
  NewSum();
  if (panel) {
    panel->SetActive(true);
    panel->transform().SetAsLastSibling();
  }
}

void FeedbackAdultCheck::NewSum() {
  // The upper bound is exclusive, hence the + 1: each number is 3 to 9 and the sum 6 to 18.
  a_ = sb::Random::Range(kLowest, kHighest + 1);
  b_ = sb::Random::Range(kLowest, kHighest + 1);
  if (answer) answer->SetText("");
  SwapLanguage();
  sb::Debug::LogVerbose("Adult check: asks " + std::to_string(a_) + " plus " + std::to_string(b_));
}

void FeedbackAdultCheck::SwapLanguage() {
  if (!questionText) return;
  std::string q = lang::Text("adult.question");
  ReplaceAll(q, "%1", lang::Text("number." + std::to_string(a_)));
  ReplaceAll(q, "%2", lang::Text("number." + std::to_string(b_)));
  questionText->text = q;
}

void FeedbackAdultCheck::PressOk() {
  Ref::PlaySelect();
  // Also ensures that `panel` is valid for the code below.
  if (!open()) return;
  if (ReadAnswer(answer ? answer->text : std::string()) == expected()) {
    panel->SetActive(false);
    // Taken out and cleared before the call, because the callback may itself call Ask; clearing
    // afterwards would wipe the new callback.
    auto passed = std::move(passed_);
    passed_ = nullptr;
    sb::Debug::Log("Adult check: passed");
    if (passed) passed();
    return;
  }
  // The first two misses show the message and a new sum; the third closes the gate.
  if (++tries_ >= kTries) {
    sb::Debug::Log("Adult check: closed after three wrong answers");
    PressClose();
    return;
  }
  if (messageText) messageText->text = lang::Text("adult.wrong");
  NewSum();
}

void FeedbackAdultCheck::PressClose() {
  if (panel) panel->SetActive(false);
  passed_ = nullptr;
  if (answer) answer->SetText("");
}
