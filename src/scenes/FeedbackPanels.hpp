// The feedback form, the grown-ups' gate and the review prompt of the player-selection scene, built on its
// canvas. Objects by name: the button "FeedbackButton"; the gate "AdultCheck" with "AdultCheckQuestion",
// "AdultCheckField", "AdultCheckOk", "AdultCheckClose"; the form "FeedbackPanel" with "FeedbackStar1" ...
// "FeedbackStar5", "FeedbackSender" (the drop-down) and its members "FeedbackSender1" ... "FeedbackSender5",
// "FeedbackComment", "FeedbackEmail", "FeedbackSendButton", "FeedbackCloseButton"; the thanks
// "FeedbackConfirmation" with "FeedbackConfirmationText", "FeedbackDoneButton", "FeedbackReviewButton",
// "FeedbackNoThanksButton"; the prompt "ReviewRateButton", "ReviewPanel" with "ReviewQuestion",
// "ReviewYesButton", "ReviewNoButton".
#pragma once

#include <vector>

namespace sb {
class GameObject;
}
class GameSettings;
class LanguagePlayerSelect;

namespace scenes {

struct FeedbackParts {
  sb::GameObject* button = nullptr;             // the feedback button (the settings show or hide it)
  std::vector<sb::GameObject*> blockingPanels;  // while one is up, the drum behind it stands still
};

// Builds the button, the gate and the form on `canvas`, the controller components on `scriptObject`, and, when
// the settings say this start of the scene is one for it (and not on a Windows build), the review prompt.
FeedbackParts SetUpFeedback(sb::GameObject* canvas, sb::GameObject* scriptObject, GameSettings* settings,
                            LanguagePlayerSelect* texts);

}  // namespace scenes
