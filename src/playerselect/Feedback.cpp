/*
 * Takes feedback from the form's button to a saved text file. ActivatePanel goes through the adult
 * gate to OpenForm; the star and drop-down handlers set givenStars and senderIndex, and
 * PressSendButton has Save write these with the two input fields, then shows the confirmation.
 * saveError_ and invited_ keep the outcome of the last send, so SwapLanguage can rebuild the same
 * message. Entries are emptied by CloseConfirmation, not by ClosePanel: a form closed before
 * sending keeps what was entered.
 */
#include "playerselect/Feedback.hpp"

#include <cmath>
#include <ctime>

#include "playerselect/FeedbackAdultCheck.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"

namespace {

// Indexed by senderIndex, with 0 for no choice. Each name is also the tail of a "feedback.sender."
// text key, so names, order and keys have to change together.
const char* const kRoleNames[Feedback::kRoles + 1] = {"none", "therapist", "teacher", "parent", "player", "other"};
const sb::Color kStarOn{1, 1, 0, 1}, kStarOff{0.21176471f, 0.21176471f, 0.21176471f, 1};

// The search resumes behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

// Letters of a text (UTF-8 sequences counted once), blanks at either end left out.
int Letters(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  int n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped: "é" is C3 A9, of which only C3
  // counts.
  for (size_t i = a; i < b; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
  return n;
}

// Formats the local time. The expanded text must fit in 64 bytes with its terminator; the longest
// format used here gives 19 characters.
std::string Stamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

}  // namespace

std::string Feedback::folder() const { return sb::Path::Combine(sb::Application::persistentDataPath(), "Feedback"); }

void Feedback::ActivatePanel() {
  Ref::PlaySelect();
  if (panel && panel->activeSelf()) {
    ClosePanel();
    return;
  }
  if (auto* gate = adultCheck.get()) {
    // The callback holds a handle instead of a bare `this`, because the answer comes later and the
    // form may be gone by then.
    sb::Handle<Feedback> self = this;
    gate->Ask([self] {
      if (self) self->OpenForm();
    });
  } else {
    OpenForm();
  }
}

// Puts away what an earlier send left showing, but leaves the rating, role and texts as they are.
void Feedback::OpenForm() {
  if (reviewButtons) reviewButtons->SetActive(false);
  if (closeAfterSendingButton) closeAfterSendingButton->SetActive(true);
  if (confirmationPanel) confirmationPanel->SetActive(false);
  if (confirmationCover) confirmationCover->SetActive(false);
  if (!panel) return;
  panel->SetActive(true);
  panel->transform().SetAsLastSibling();
  sb::Debug::Log("Feedback: form open");
}

void Feedback::ClosePanel() {
  // The drop-down is left closed, whatever state it was in.
  if (dropDownGroup) dropDownGroup->SetActive(false);
  if (dropDownButton)
    if (auto* b = dropDownButton->GetComponent<sb::Button>()) b->interactable = true;
  if (panel) panel->SetActive(false);
  if (confirmationPanel) confirmationPanel->SetActive(false);
  if (confirmationCover) confirmationCover->SetActive(false);
}

void Feedback::PressStarButton(int starNumber) {
  Ref::PlaySelect();
  // Star numbers count from 1. With five stars, pressing 4 gives 4 and pressing 4 again keeps it;
  // with no stars in the list the clamp leaves 0.
  const int n = static_cast<int>(star.size());
  // A second press on the only star lit takes the rating back.
  givenStars = (starNumber == 1 && givenStars == 1) ? 0 : std::clamp(starNumber, 0, n);
  ColourStars();
}

void Feedback::ColourStars() {
  const int n = static_cast<int>(star.size());
  // Index i is star number i + 1, so a rating of 3 lights indices 0, 1 and 2.
  for (int i = 0; i < n; ++i)
    if (star[i])
      if (auto* img = star[i]->GetComponent<sb::Image>()) img->color = i < givenStars ? kStarOn : kStarOff;
}

void Feedback::PressDropDownButton() {
  Ref::PlaySelect();
  if (!dropDownGroup) return;
  const bool open = !dropDownGroup->activeSelf();
  dropDownGroup->SetActive(open);
  if (open) dropDownGroup->transform().SetAsLastSibling();
}

void Feedback::SelectFromDropDown(int chosen) {
  Ref::PlaySelect();
  // Kept within the range of kRoleNames, because Save indexes that array with senderIndex without
  // a check of its own.
  senderIndex = std::clamp(chosen, 0, kRoles);
  if (dropDownText) {
    dropDownText->text = ReturnSender(senderIndex);
    dropDownText->color.a = 1;
  }
  if (dropDownGroup) dropDownGroup->SetActive(false);
}

std::string Feedback::ReturnSender(int chosen) {
  if (chosen < 0 || chosen > kRoles) chosen = 0;
  return lang::Text(std::string("feedback.sender.") + kRoleNames[chosen]);
}

void Feedback::PressSendButton() {
  Ref::PlaySelect();
  const std::string comment = feedbackText ? feedbackText->text : std::string();
  // A rating alone or two letters alone are enough; a role or an e-mail address is not. " a "
  // counts as one letter and is refused. pulsing_ keeps repeated presses from starting a second
  // pulse on the same prompt.
  if (givenStars == 0 && Letters(comment) < 2) {
    if (!pulsing_) StartRoutine(PulsePrompt());
    return;
  }
  // An empty saveError_ means success, both for the invitation below and in SwapConfirmationText,
  // so an old error must go first.
  saveError_.clear();
  if (!Save(saveError_)) sb::Debug::LogWarning("Feedback: could not be saved: " + saveError_);
  // Four stars, a saved file and a store address together give the invitation; three stars, or a
  // failed save, give the plain thanks with its close button.
  invited_ = saveError_.empty() && givenStars >= 4 && !storeAddress.empty();
  if (reviewButtons) reviewButtons->SetActive(invited_);
  if (closeAfterSendingButton) closeAfterSendingButton->SetActive(!invited_);
  SwapConfirmationText(invited_);
  // The cover is moved to the end first and the panel after it, so the panel ends up above its
  // cover.
  if (confirmationCover) {
    confirmationCover->SetActive(true);
    confirmationCover->transform().SetAsLastSibling();
  }
  if (confirmationPanel) {
    confirmationPanel->SetActive(true);
    confirmationPanel->transform().SetAsLastSibling();
  }
}

// Returns false with the reason in `error` when a step throws a std::exception, so the caller can
// still show a message.
bool Feedback::Save(std::string& error) {
  try {
    const std::string dir = folder();
    sb::Directory::CreateDirectory(dir);
    const std::string base = "Feedback-" + Stamp("%Y-%m-%d-%H%M%S");
    std::string path = sb::Path::Combine(dir, base + ".txt");
    // Two sends within the same second would share a name; the second gets "-2", the next "-3",
    // and no earlier file is overwritten.
    for (int n = 2; sb::File::Exists(path); ++n) path = sb::Path::Combine(dir, base + "-" + std::to_string(n) + ".txt");
    std::string text = "Starblocks feedback\n";
    text += "Date: " + Stamp("%Y-%m-%d %H:%M:%S") + "\n";
    text += "Rating: " + (givenStars > 0 ? std::to_string(givenStars) + " of " + std::to_string(star.empty() ? 5 : star.size()) + " stars" : std::string("none")) + "\n";
    // Written in English whatever language is shown, so the files read alike.
    text += "Sender: " + (senderIndex > 0 ? lang::TextIn(std::string("feedback.sender.") + kRoleNames[senderIndex], lang::kEnglish) : std::string("not chosen")) + "\n";
    text += "Language: " + lang::Code(std::max(1, lang::Language())) + "\n";
    const std::string email = emailAddress ? emailAddress->text : std::string();
    if (!email.empty()) text += "E-mail: " + email + "\n";
    text += "Comment:\n" + (feedbackText ? feedbackText->text : std::string()) + "\n";
    sb::File::WriteAllText(path, text);
    // Set only once the write has returned, and cleared on failure, so it never names the file of
    // an earlier send.
    lastSaved = path;
    sb::Debug::Log("Feedback: saved, nothing sent");
    sb::Debug::LogVerbose("Feedback: saved as " + path);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    lastSaved.clear();
    return false;
  }
}

// The failure text depends on saveError_, not on `invite`, which only adds a line to the success
// text.
void Feedback::SwapConfirmationText(bool invite) {
  if (!confirmationText) return;
  std::string t;
  if (!saveError_.empty()) {
    t = lang::Text("feedback.saveFailed");
  } else {
    t = lang::Text("feedback.saved");
    ReplaceAll(t, "%1", folder());
    if (invite) t += "\n" + lang::Text("feedback.reviewInvite");
  }
  confirmationText->text = t;
}

void Feedback::SwapLanguage() {
  if (dropDownText) dropDownText->text = ReturnSender(senderIndex);
  if (confirmationPanel && confirmationPanel->activeSelf()) SwapConfirmationText(invited_);
}

void Feedback::PressReviewButton() {
  Ref::PlaySelect();
  // The invitation is withdrawn before the gate asks, so a cancelled gate leaves the thanks with
  // their close button.
  if (reviewButtons) reviewButtons->SetActive(false);
  if (closeAfterSendingButton) closeAfterSendingButton->SetActive(true);
  invited_ = false;
  SwapConfirmationText(false);
  if (storeAddress.empty()) return;
  // Copied into the callback, which then does not depend on this object still existing.
  const std::string address = storeAddress;
  if (auto* gate = adultCheck.get())
    gate->Ask([address] { sb::Application::OpenURL(address); });
}

void Feedback::CloseConfirmation() {
  Ref::PlaySelect();
  // The form starts empty for the next grown-up.
  givenStars = 0;
  ColourStars();
  senderIndex = 0;
  if (dropDownText) dropDownText->text = ReturnSender(0);
  if (feedbackText) feedbackText->SetText("");
  if (emailAddress) emailAddress->SetText("");
  ClosePanel();
}

// Each pulse is half a sine wave over 30 frames: the scale goes from 1 to 1.05 at frame 15 and
// back. It counts frames, so its duration follows the frame rate.
sb::Routine Feedback::PulsePrompt() {
  pulsing_ = true;
  sb::GameObjectRef prompt = placeHolderText;
  for (int pulse = 0; pulse < 2; ++pulse)
    for (int i = 1; i <= 30; ++i) {
      // Leaves the inner loop only; the second pulse then stops at once too, and pulsing_ is still
      // cleared at the end.
      if (!prompt) break;
      const float s = 1 + 0.05f * std::sin(static_cast<float>(i) * sb::Mathf::PI / 30);
      prompt->transform().SetLocalScale({s, s, 1});
      co_await sb::WaitForEndOfFrame{};
    }
  if (prompt) prompt->transform().SetLocalScale({1, 1, 1});
  pulsing_ = false;
}
