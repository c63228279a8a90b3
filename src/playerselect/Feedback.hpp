// The feedback form of the player-selection scene, for the grown-ups: a star rating, who is writing (a
// drop-down of roles), a comment and, if they like, an e-mail address. Nothing leaves the device: "Send" saves
// it all as a dated text file in the "Feedback" folder of the game's data folder, and the thanks say where it
// is and that nothing was sent. The form sits behind the grown-ups' gate (FeedbackAdultCheck); so does the
// store page a rating of four or five stars invites to, which is offered only when the game has a store address.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.hpp"

class FeedbackAdultCheck;

class Feedback : public sb::Behaviour<Feedback> {
 public:
  sb::GameObjectRef buttonRect;  // the feedback button ("FeedbackButton")
  sb::GameObjectRef panel;       // the form ("FeedbackPanel")
  sb::GameObjectRef confirmationPanel, confirmationCover;
  sb::GameObjectRef dropDownButton, dropDown, dropDownGroup;
  sb::Handle<sb::Text> dropDownText;  // the drop-down's caption ("Select" or the role chosen)
  std::vector<sb::GameObjectRef> star;
  int givenStars = 0;
  sb::Handle<sb::Text> confirmationText;
  sb::Handle<sb::InputField> feedbackText, emailAddress;
  sb::GameObjectRef placeHolderText;  // the comment field's prompt, which pulses at an empty send
  sb::GameObjectRef reviewButtons, closeAfterSendingButton;
  sb::Handle<FeedbackAdultCheck> adultCheck;
  std::string storeAddress;  // the game's store page; empty: no store, so no invitation to review

  static constexpr int kRoles = 5;  // therapist, teacher, parent, player, other
  static constexpr int kCommentLimit = 500, kEmailLimit = 254;
  int senderIndex = 0;      // 0: none chosen yet, 1 ... kRoles
  std::string lastSaved;    // the file the last send wrote, empty when none
  std::string folder() const;  // where the feedback files go

  // The feedback button: the grown-ups' gate, then the form; with the form open it closes it.
  void ActivatePanel();
  void OpenForm();   // straight to the form (the gate already passed)
  void ClosePanel();  // "FeedbackCloseButton"
  void PressStarButton(int starNumber);
  void PressDropDownButton();
  void SelectFromDropDown(int chosen);
  void PressSendButton();
  void PressReviewButton();        // on the thanks: the store page, behind the gate
  void CloseConfirmation();        // the thanks' close button: back to the scene, the form emptied
  static std::string ReturnSender(int chosen);  // the role's text in the language shown
  void SwapConfirmationText(bool invite);
  void SwapLanguage();  // the caption and the thanks again in the language now chosen

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine PulsePrompt();
  void ColourStars();
  bool Save(std::string& error);
  bool pulsing_ = false;
  bool invited_ = false;
  std::string saveError_;
};
