// The grown-ups' feedback form and the review prompt of the front screen, played through the harness: the gate in
// front of them, a feedback saved as a file on the device with its rating, sender and comment, the thanks that
// say where it is, and the prompt on the seventh start, which opens no address without the gate.
#include <gtest/gtest.h>

#include <filesystem>

#include "../app/PlayersTest.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "playerselect/Feedback.hpp"
#include "playerselect/FeedbackAdultCheck.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/ReviewPanelBehaviour.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using sb::UiTesting::Find;
using sb::UiTesting::Press;

// The front screen with a language chosen, after `starts` earlier starts of it.
struct FrontScreen : ::testing::Test {
  std::unique_ptr<sb::Harness> h;
  void Open(int starts = 0, int language = 1) {
    h = std::make_unique<sb::Harness>(playertest::Config(playertest::kFixtureLevels));
    sb::File::WriteAllText(h->dataDir() + "/Settings.dat", "1\n1\n1\n1\n" + std::to_string(language) + "\n1\n1\n1\n" +
                                                               std::to_string(starts) + "\n1\n");
    scenes::RegisterGameScenes();
    h->LoadScene(0);
    h->Step(2);
  }
  static FeedbackAdultCheck* Gate() { return Ref::scriptObject->GetComponent<FeedbackAdultCheck>(); }
  static Feedback* Form() { return Ref::scriptObject->GetComponent<Feedback>(); }
  static bool Shown(const char* name) {
    sb::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  void Type(const char* field, const std::string& text) {
    ASSERT_TRUE(Press(*h, field)) << field;
    h->Step();
    h->TypeText(text);
    h->Step();
  }
  // Answers the gate: rightly, or with `wrong`.
  void AnswerGate(bool right = true) {
    ASSERT_TRUE(Shown("AdultCheck"));
    Type("AdultCheckField", right ? std::to_string(Gate()->expected()) : std::to_string(Gate()->expected() + 1));
    ASSERT_TRUE(Press(*h, "AdultCheckOk"));
    h->Step();
  }
  std::vector<std::filesystem::path> Saved() const {
    std::vector<std::filesystem::path> out;
    const std::string dir = h->dataDir() + "/Feedback";
    if (std::filesystem::exists(dir))
      for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    return out;
  }
};

TEST_F(FrontScreen, AFeedbackSentLandsAsAFileWithRatingSenderAndCommentAndTheThanksSayWhere) {
  Open();
  ASSERT_TRUE(Press(*h, "FeedbackButton"));
  h->Step();
  EXPECT_FALSE(Shown("FeedbackPanel")) << "the gate comes first";
  AnswerGate();
  ASSERT_TRUE(Shown("FeedbackPanel"));

  ASSERT_TRUE(Press(*h, "FeedbackStar4"));
  ASSERT_TRUE(Press(*h, "FeedbackSender"));
  h->Step();
  ASSERT_TRUE(Press(*h, "FeedbackSender3"));  // parent
  Type("FeedbackComment", "My daughter loves the rocket.");
  ASSERT_TRUE(Press(*h, "FeedbackSendButton"));
  h->Step();

  const auto files = Saved();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("Feedback-")) << files[0];
  EXPECT_EQ(files[0].extension(), ".txt");
  const std::string text = sb::File::ReadAllText(files[0].string());
  EXPECT_NE(text.find("Rating: 4 of 5 stars"), std::string::npos) << text;
  EXPECT_NE(text.find("Sender: Parent"), std::string::npos) << text;
  EXPECT_NE(text.find("My daughter loves the rocket."), std::string::npos) << text;
  EXPECT_EQ(text.find("E-mail"), std::string::npos) << "no address given, none written";

  ASSERT_TRUE(Shown("FeedbackConfirmation"));
  const std::string thanks = sb::UiTesting::ReadText("FeedbackConfirmationText");
  EXPECT_NE(thanks.find(h->dataDir() + "/Feedback"), std::string::npos) << thanks;
  EXPECT_NE(thanks.find("Nothing was sent"), std::string::npos) << thanks;
  // No store page in this game: no invitation to review, four stars or not.
  EXPECT_TRUE(Shown("FeedbackDoneButton"));
  EXPECT_FALSE(Shown("FeedbackReviewButton"));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("Would open"));
  ASSERT_TRUE(Press(*h, "FeedbackDoneButton"));
  h->Step();
  EXPECT_FALSE(Shown("FeedbackPanel"));
  EXPECT_EQ(Form()->givenStars, 0) << "the form is empty for the next one";
}

TEST_F(FrontScreen, AnEmptySendSavesNothingAndTheFieldsKeepToTheirLimits) {
  Open();
  ASSERT_TRUE(Press(*h, "FeedbackButton"));
  h->Step();
  AnswerGate();
  // One letter (a two-byte one) and blanks are not a comment.
  for (const char* comment : {"", "ä", "   "}) {
    SCOPED_TRACE(comment);
    Form()->feedbackText->SetText(comment);
    ASSERT_TRUE(Press(*h, "FeedbackSendButton"));
    h->Step(10);
    EXPECT_FALSE(Shown("FeedbackConfirmation"));
    EXPECT_GT(Form()->placeHolderText->transform().localScale().x, 1.0f) << "the prompt pulses";
    h->Step(60);
  }
  EXPECT_TRUE(Saved().empty());
  Form()->feedbackText->SetText(std::string(2000, 'a'));
  EXPECT_EQ(Form()->feedbackText->text.size(), static_cast<size_t>(Feedback::kCommentLimit));
  Form()->emailAddress->SetText(std::string(400, 'b'));
  EXPECT_EQ(Form()->emailAddress->text.size(), static_cast<size_t>(Feedback::kEmailLimit));
}

TEST_F(FrontScreen, TheGateTurnsAwayWrongAnswersAndClosesAfterThree) {
  Open();
  ASSERT_TRUE(Press(*h, "FeedbackButton"));
  h->Step();
  // A child tapping about: the OK button with nothing typed, then wrong figures.
  ASSERT_TRUE(Press(*h, "AdultCheckOk"));
  h->Step();
  EXPECT_TRUE(Shown("AdultCheck"));
  AnswerGate(false);
  EXPECT_TRUE(Shown("AdultCheck"));
  AnswerGate(false);
  EXPECT_FALSE(Shown("AdultCheck"));
  EXPECT_FALSE(Shown("FeedbackPanel"));
}

TEST_F(FrontScreen, TheSeventhStartBringsThePromptWhichAsksForFeedbackWhenThereIsNoStore) {
  Open(/*starts=*/5);
  EXPECT_FALSE(Shown("ReviewRateButton")) << "the sixth start";
  Open(/*starts=*/6);
  ASSERT_TRUE(Shown("ReviewRateButton"));
  ASSERT_TRUE(Press(*h, "ReviewRateButton"));
  h->Step();
  EXPECT_EQ(sb::UiTesting::ReadText("ReviewQuestion"), lang::Text("review.feedback"));
  ASSERT_TRUE(Press(*h, "ReviewYesButton"));
  h->Step();
  EXPECT_TRUE(Shown("AdultCheck"));
  EXPECT_FALSE(Shown("FeedbackPanel"));
  EXPECT_FALSE(Shown("ReviewRateButton")) << "answered: the prompt is gone";
  AnswerGate();
  EXPECT_TRUE(Shown("FeedbackPanel"));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("Would open"));
  // Retired for good: the stored counter is past the starts that bring it.
  const auto lines = sb::File::ReadAllLines(h->dataDir() + "/Settings.dat");
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[8], "100");
}

TEST_F(FrontScreen, WithAStoreADoubleYesSkipsNoQuestionAndTheStoreOpensOnlyPastTheGate) {
  Open(/*starts=*/6);
  auto* review = Ref::reviewGamePanel->GetComponent<ReviewPanelBehaviour>();
  ASSERT_NE(review, nullptr);
  review->storeAddress = "https://store.invalid/starblocks";
  ASSERT_TRUE(Press(*h, "ReviewRateButton"));
  h->Step();
  EXPECT_EQ(sb::UiTesting::ReadText("ReviewQuestion"), lang::Text("review.question"));
  ASSERT_TRUE(Press(*h, "ReviewYesButton"));
  ASSERT_TRUE(Press(*h, "ReviewYesButton"));  // a child's double tap, during the change of question
  EXPECT_FALSE(Shown("AdultCheck")) << "the second question was not skipped";
  h->Step(2 * ReviewPanelBehaviour::kFadeFrames + 2);
  EXPECT_EQ(review->phase, 1);
  EXPECT_EQ(sb::UiTesting::ReadText("ReviewQuestion"), lang::Text("review.store"));
  ASSERT_TRUE(Press(*h, "ReviewYesButton"));
  h->Step();
  EXPECT_TRUE(Shown("AdultCheck"));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("Would open")) << "no address before the gate";
  AnswerGate();
  EXPECT_TRUE(sb::LogRing::Contains("Would open: https://store.invalid/starblocks"));
}

}  // namespace
