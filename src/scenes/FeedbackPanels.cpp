/*
 * Builds the feedback button, the grown-ups' gate, the feedback form, the thanks cover and, on
 * some starts, a review prompt, and ties them to the components that run them. The form and gate
 * components sit on the given script object, apart from the panels that get hidden. Presses reach
 * them through handles tested before each call. Texts with a role key go to the language
 * component, while texts built without one are handed to the feedback, gate or review component,
 * which is told of language changes by callback. The gate comes first because the form and the
 * review prompt both refer to it.
 */
#include "scenes/FeedbackPanels.hpp"

#include <cmath>
#include <string>

#include "art/Flags.hpp"
#include "art/Icons.hpp"
#include "art/panels/PanelArt.hpp"
#include "playerselect/Feedback.hpp"
#include "playerselect/FeedbackAdultCheck.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/ReviewPanelBehaviour.hpp"
#include "progress/GameSettings.hpp"
#include "scenes/SettingsPanelKit.hpp"

namespace scenes {

namespace {

using namespace kit;
using sb::Color;
using sb::GameObject;
using sb::Vector2;

// Partly transparent, so the scene stays visible but dimmed behind an open panel.
const Color kVeil{0.02f, 0.03f, 0.12f, 0.6f};
const Color kHeading{1.0f, 0.94f, 0.7f, 1};
const Color kLabel = Color::white();
const Color kField{1, 1, 1, 0.92f};
const Color kFieldText{0.12f, 0.14f, 0.3f, 1};
const Color kPlaceholder{0.4f, 0.42f, 0.55f, 1};
const Color kSend{0.35f, 0.78f, 0.45f, 1};
const Color kClose{1.0f, 0.55f, 0.5f, 1};
const Color kButton{0.45f, 0.6f, 1.0f, 1};
const Color kChoice{0.56f, 0.52f, 1.0f, 1};
// The colour the stars are built with, a dark grey of 54/255 in each channel.
const Color kStarOff{0.21176471f, 0.21176471f, 0.21176471f, 1};

int Px(float size) { return art::PictureSizeFor(size); }

// Covers the whole parent and is returned active; hiding it is left to the caller.
GameObject* Veil(const std::string& name, GameObject* parent) {
  GameObject* v = Element(name, parent);
  v->GetComponent<sb::RectTransform>()->Stretch();
  auto* img = v->AddComponent<sb::Image>();
  img->color = kVeil;
  img->raycastTarget = true;  // nothing behind takes a press
  return v;
}

// The card picture is asked for at half the card's size and stretched over the full rectangle.
// Halving drops fractions, so a 101 by 63 card gets a 50 by 31 picture of slightly different
// proportions; keeping the aspect would then leave a thin strip uncovered.
GameObject* Card(const std::string& name, GameObject* veil, Vector2 size) {
  GameObject* c = Element(name, veil);
  Place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  AddImage(c, art::PanelCardSprite(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)), Color::white(), true)
      ->preserveAspect = false;
  return c;
}

// A text following the language (when `role` is given) in a box.
sb::Text* Label(const std::string& name, GameObject* parent, Vector2 at, Vector2 box, int px, Color colour,
                const std::string& role, LanguagePlayerSelect* texts, bool wrap = false,
                sb::TextAnchor alignment = sb::TextAnchor::MiddleCenter) {
  GameObject* o = Element(name, parent);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, at, box);
  sb::Text* t = AddText(o, px, colour, alignment);
  t->wrap = wrap;
  // Lets a press on the words reach the button underneath.
  t->raycastTarget = false;
  // With a language component the text is registered under its role and follows later changes;
  // without one it is set once in the current language. An empty role leaves the text blank for
  // the caller or a component to fill.
  if (!role.empty()) {
    if (texts)
      texts->Add(role, t);
    else
      t->text = lang::Text(role);
  }
  return t;
}

// A rounded button with a word on it.
GameObject* WordButton(const std::string& name, GameObject* parent, const std::string& role, Color colour, Vector2 at,
                       Vector2 size, LanguagePlayerSelect* texts, std::function<void()> onClick,
                       sb::Text** textOut = nullptr) {
  GameObject* b = Element(name, parent);
  Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
  auto* face = b->AddComponent<sb::Image>();
  face->color = colour;
  // Half the height gives fully round ends: a button 90 high gets a radius of 45, and its word
  // below is also sized 45.
  face->cornerRadius = size.y * 0.5f;
  auto* button = b->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0.8f, 0.85f, 1.0f, 1};
  button->onClick.AddListener(std::move(onClick));
  sb::Text* t = Label(name + "Text", b, {0, 0}, {size.x * 0.9f, size.y}, static_cast<int>(size.y * 0.5f), kLabel,
                      role, texts);
  // For captions that a component writes itself; such callers pass an empty role and keep the text
  // through this pointer.
  if (textOut) *textOut = t;
  return b;
}

GameObject* CrossButton(const std::string& name, GameObject* card, float size, std::function<void()> onClick) {
  GameObject* close = RoundButton(name, card, art::SettingsIconSprite(art::SettingsIcon::Close, Px(size * 0.56f)),
                                  kClose, size, std::move(onClick));
  // Measured from the card's top right corner to the button's centre. A button of 90 has its
  // centre 58.5 in from both edges, which leaves a margin of 13.5 around its own half width of 45.
  Place(close, {1, 1}, {0.5f, 0.5f}, {-size * 0.65f, -size * 0.65f}, {size, size});
  return close;
}

// Builds an input field from a face, a text for what is typed and a placeholder for the hint. The
// placeholder object can also be handed out, for a component that needs to reach it directly.
sb::InputField* Field(const std::string& name, GameObject* parent, Vector2 at, Vector2 size, int px, int limit,
                      const std::string& placeholderRole, LanguagePlayerSelect* texts, GameObject** placeholderOut,
                      bool multiLine) {
  GameObject* o = Element(name, parent);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
  auto* face = o->AddComponent<sb::Image>();
  face->color = kField;
  face->cornerRadius = std::min(size.y * 0.3f, static_cast<float>(px));
  auto* field = o->AddComponent<sb::InputField>();
  field->characterLimit = limit;
  const float pad = static_cast<float>(px) * 0.6f;
  GameObject* text = Element(name + "Text", o);
  text->GetComponent<sb::RectTransform>()->Stretch({pad, pad * 0.4f}, {-pad, -pad * 0.4f});
  sb::Text* t = AddText(text, px, kFieldText, multiLine ? sb::TextAnchor::UpperLeft : sb::TextAnchor::MiddleLeft);
  t->wrap = multiLine;
  t->bold = false;
  field->textComponent.Reset(t);
  GameObject* ph = Element(name + "Placeholder", o);
  // The same padding as the typed text, so the hint stands where the writing begins. Change both
  // together.
  ph->GetComponent<sb::RectTransform>()->Stretch({pad, pad * 0.4f}, {-pad, -pad * 0.4f});
  sb::Text* p = AddText(ph, static_cast<int>(static_cast<float>(px) * 0.9f), kPlaceholder,
                        multiLine ? sb::TextAnchor::UpperLeft : sb::TextAnchor::MiddleLeft);
  p->wrap = true;
  p->bold = false;
  p->raycastTarget = false;
  if (texts) texts->Add(placeholderRole, p);
  else p->text = lang::Text(placeholderRole);
  field->placeholder.Reset(ph);
  if (placeholderOut) *placeholderOut = ph;
  return field;
}

// The grown-ups' gate.
FeedbackAdultCheck* BuildGate(GameObject* canvas, GameObject* so, LanguagePlayerSelect* texts, float U) {
  // Rounds layout fractions down to whole units. Offsets to the left or down are written as -u(x),
  // not u(-x), so they mirror exactly: with U = 999, -u(0.06) is -59, while u(-0.06) would be -60.
  auto u = [U](float f) { return std::floor(f * U); };
  auto* gate = so->AddComponent<FeedbackAdultCheck>();
  GameObject* veil = Veil("AdultCheck", canvas);
  GameObject* card = Card("AdultCheckCard", veil, {u(1.0f), u(0.62f)});
  Label("AdultCheckHeading", card, {0, u(0.22f)}, {u(0.8f), u(0.08f)}, static_cast<int>(u(0.06f)), kHeading,
        "adult.heading", texts);
  // Has no role and is not registered for language changes; the gate holds it and is told of a
  // change by the follower added below.
  gate->questionText.Reset(Label("AdultCheckQuestion", card, {0, u(0.09f)}, {u(0.86f), u(0.14f)},
                                 static_cast<int>(u(0.045f)), kLabel, "", nullptr, true));
  // The answer takes at most 3 characters, so a question with a longer answer would need a higher
  // limit here.
  gate->answer.Reset(Field("AdultCheckField", card, {-u(0.08f), -u(0.06f)}, {u(0.3f), u(0.1f)},
                           static_cast<int>(u(0.05f)), 3, "adult.placeholder", texts, nullptr, false));
  // The listeners outlive this function, so they capture this handle by value and test it before
  // calling the gate.
  sb::Handle<FeedbackAdultCheck> g = gate;
  GameObject* ok = RoundButton("AdultCheckOk", card, art::IconSprite(art::Icon::Check, Px(u(0.1f))), kSend, u(0.11f),
                               [g] {
                                 if (g) g->PressOk();
                               });
  // Puts the button on the answer field's row. The field reaches from -0.23 to 0.07 of U and the
  // button from 0.105 to 0.215, so they do not touch.
  Place(ok, {0.5f, 0.5f}, {0.5f, 0.5f}, {u(0.16f), -u(0.06f)}, {u(0.11f), u(0.11f)});
  gate->messageText.Reset(Label("AdultCheckMessage", card, {0, -u(0.19f)}, {u(0.86f), u(0.08f)},
                                static_cast<int>(u(0.035f)), kHeading, "", nullptr, true));
  CrossButton("AdultCheckClose", card, u(0.09f), [g] {
    if (g) g->PressClose();
  });
  gate->panel = veil;
  if (texts) {
    texts->followers.push_back([g](int) {
      if (g) g->SwapLanguage();
    });
  }
  KeepInUnits(card);
  veil->SetActive(false);
  return gate;
}

}  // namespace

// Needs both the canvas and the script object; if either is null, nothing is built and the
// returned parts are empty. The other two may be null: without texts the captions are set once and
// do not follow the language, and without settings there is no review prompt and no settings are
// applied to the button.
FeedbackParts SetUpFeedback(GameObject* canvas, GameObject* so, GameSettings* settings, LanguagePlayerSelect* texts) {
  FeedbackParts parts;
  if (!canvas || !so) return parts;
  const float U = Unit();
  auto u = [U](float f) { return std::floor(f * U); };

  FeedbackAdultCheck* gate = BuildGate(canvas, so, texts, U);
  auto* fb = so->AddComponent<Feedback>();
  fb->adultCheck.Reset(gate);
  // Copied to the review prompt further down, so both use the same address.
  fb->storeAddress = ReviewPanelBehaviour::ConfiguredStoreAddress();
  sb::Handle<Feedback> f = fb;

  // The button: a grown-up's word button, not a game one.
  const Vector2 buttonSize{u(0.3f), u(0.085f)};
  GameObject* button = WordButton("FeedbackButton", canvas, "feedback.open", kButton, {0, 0}, buttonSize, texts, [f] {
    if (f) f->ActivatePanel();
  });
  // Above the gear: the row beside the gear holds the progress graph's and practice's buttons.
  const float buttonY = u(0.03f) + u(0.12f) + u(0.025f);
  // Replaces the centred place WordButton gave it. The pivot is the button's own lower right
  // corner, so with U = 1000 that corner lies 30 in from the right and 30 + 120 + 25 = 175 up.
  Place(button, {1, 0}, {1, 0}, {-u(0.03f), buttonY}, buttonSize);
  KeepInUnits(button);
  fb->buttonRect = button;
  parts.button = button;

  // The form.
  GameObject* veil = Veil("FeedbackPanel", canvas);
  const Vector2 cardSize{u(1.25f), u(0.94f)};
  GameObject* card = Card("FeedbackCard", veil, cardSize);
  Label("FeedbackHeading", card, {0, u(0.38f)}, {u(0.9f), u(0.09f)}, static_cast<int>(u(0.065f)), kHeading,
        "feedback.heading", texts);
  Label("FeedbackRatingLabel", card, {0, u(0.29f)}, {u(1.0f), u(0.06f)}, static_cast<int>(u(0.036f)), kLabel,
        "feedback.rating", texts);
  for (int i = 1; i <= 5; ++i) {
    const float s = u(0.095f);
    GameObject* star = Element("FeedbackStar" + std::to_string(i), card);
    // Star 3 is the middle one, at offset 0; with U = 1000 the centres run from -240 to 240 in
    // steps of 120, and stars 95 wide leave gaps of 25.
    Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {u(0.12f) * static_cast<float>(i - 3), u(0.2f)}, {s, s});
    AddImage(star, art::IconSprite(art::Icon::Star, Px(s)), kStarOff, true);
    // The number is captured by value, so each star reports its own rating from 1 to 5.
    star->AddComponent<sb::Button>()->onClick.AddListener([f, i] {
      if (f) f->PressStarButton(i);
    });
    // Added in rating order, so the star for rating 1 comes first.
    fb->star.emplace_back(star);
  }
  Label("FeedbackSenderLabel", card, {-u(0.3f), u(0.09f)}, {u(0.3f), u(0.07f)}, static_cast<int>(u(0.042f)), kLabel,
        "feedback.sender", texts, false, sb::TextAnchor::MiddleRight);
  sb::Text* caption = nullptr;
  // The caption has no role because it changes with the choice made; the form component keeps it
  // as its drop-down text.
  GameObject* drop = WordButton("FeedbackSender", card, "", kChoice, {u(0.13f), u(0.09f)}, {u(0.48f), u(0.08f)},
                                nullptr, [f] {
                                  if (f) f->PressDropDownButton();
                                }, &caption);
  fb->dropDownButton = drop;
  fb->dropDownText.Reset(caption);
  fb->placeHolderText = nullptr;
  GameObject* placeholder = nullptr;
  fb->feedbackText.Reset(Field("FeedbackComment", card, {0, -u(0.08f)}, {u(1.08f), u(0.22f)},
                               static_cast<int>(u(0.036f)), Feedback::kCommentLimit, "feedback.comment", texts,
                               &placeholder, true));
  fb->placeHolderText = placeholder;
  fb->emailAddress.Reset(Field("FeedbackEmail", card, {0, -u(0.25f)}, {u(1.08f), u(0.075f)},
                               static_cast<int>(u(0.032f)), Feedback::kEmailLimit, "feedback.email.local", texts,
                               nullptr, false));
  WordButton("FeedbackSendButton", card, "feedback.send", kSend, {0, -u(0.37f)}, {u(0.34f), u(0.09f)}, texts, [f] {
    if (f) f->PressSendButton();
  });
  CrossButton("FeedbackCloseButton", card, u(0.09f), [f] {
    if (f) f->ClosePanel();
  });
  // The roles' list, over the fields below the drop-down; built last so it lies in front of them.
  GameObject* list = Element("FeedbackSenderList", card);
  // The pivot is the list's top edge, at 0.045 of U above the card's centre. The drop-down button
  // ends at 0.09 - 0.04 = 0.05, so the list opens just beneath it and grows downwards by 0.085 for
  // each role.
  Place(list, {0.5f, 0.5f}, {0.5f, 1}, {u(0.13f), u(0.045f)}, {u(0.48f), u(0.085f) * Feedback::kRoles});
  auto* listFace = list->AddComponent<sb::Image>();
  listFace->color = {0.16f, 0.17f, 0.42f, 0.97f};
  listFace->cornerRadius = u(0.03f);
  for (int i = 1; i <= Feedback::kRoles; ++i) {
    // The empty first entry makes roles count from 1, matching the number passed on a press. The
    // words end the text keys, as in "feedback.sender.teacher". Raising Feedback::kRoles above 5
    // needs more entries here, or the loop reads past the array.
    static const char* const kRoles[] = {"", "therapist", "teacher", "parent", "player", "other"};
    GameObject* m = WordButton("FeedbackSender" + std::to_string(i), list, std::string("feedback.sender.") + kRoles[i],
                               kChoice, {0, 0}, {u(0.44f), u(0.07f)}, texts, [f, i] {
                                 if (f) f->SelectFromDropDown(i);
                               });
    // Centres each row in its own strip, counted from the list's top: row 1 at 0.0425 of U, row 2
    // at 0.1275. Rows 0.07 high in strips of 0.085 leave a gap of 0.015.
    Place(m, {0.5f, 1}, {0.5f, 0.5f}, {0, -u(0.085f) * (static_cast<float>(i) - 0.5f)}, {u(0.44f), u(0.07f)});
  }
  list->SetActive(false);
  // Both fields name the same object, so hiding or showing through one also affects the other.
  fb->dropDownGroup = list;
  fb->dropDown = list;
  fb->panel = veil;
  KeepInUnits(card);
  veil->SetActive(false);

  // The thanks.
  GameObject* cover = Veil("FeedbackConfirmation", canvas);
  GameObject* thanks = Card("FeedbackConfirmationCard", cover, {u(1.1f), u(0.6f)});
  fb->confirmationText.Reset(Label("FeedbackConfirmationText", thanks, {0, u(0.08f)}, {u(0.96f), u(0.34f)},
                                   static_cast<int>(u(0.04f)), kLabel, "", nullptr, true));
  fb->closeAfterSendingButton =
      WordButton("FeedbackDoneButton", thanks, "close", kButton, {0, -u(0.2f)}, {u(0.3f), u(0.09f)}, texts, [f] {
        if (f) f->CloseConfirmation();
      });
  // These two buttons share a row with the done button and would overlap it: they span 0.03 to
  // 0.37 of U on either side, and it spans -0.15 to 0.15. They are therefore grouped under one
  // holder that can be switched as a whole and starts hidden.
  GameObject* reviewButtons = Element("FeedbackReviewButtons", thanks);
  // Fills the card, so offsets from the holder's centre equal offsets from the card's centre.
  reviewButtons->GetComponent<sb::RectTransform>()->Stretch();
  WordButton("FeedbackNoThanksButton", reviewButtons, "review.decline", kChoice, {-u(0.2f), -u(0.2f)},
             {u(0.34f), u(0.09f)}, texts, [f] {
               if (f) f->CloseConfirmation();
             });
  WordButton("FeedbackReviewButton", reviewButtons, "review.rate", kSend, {u(0.2f), -u(0.2f)}, {u(0.34f), u(0.09f)},
             texts, [f] {
               if (f) f->PressReviewButton();
             });
  reviewButtons->SetActive(false);
  fb->reviewButtons = reviewButtons;
  fb->confirmationCover = cover;
  fb->confirmationPanel = thanks;
  KeepInUnits(thanks);
  cover->SetActive(false);
  if (texts)
    texts->followers.push_back([f](int) {
      if (f) f->SwapLanguage();
    });
  // Run once here, after the text handles above are set, so the component's own wording does not
  // wait for a language change.
  fb->SwapLanguage();
  Ref::feedbackPanel = veil;

  // Lists the full-screen veils and not the cards on them. The review prompt's veil joins at the
  // end if that prompt is built.
  parts.blockingPanels = {veil, cover, gate->panel.get()};
  if (settings) {
    // Must come before ApplySettings, so that the settings already know the button when they are
    // applied.
    settings->feedbackButton = button;
    settings->ApplySettings();
  }

  // The review prompt, on the starts of the scene the settings choose (never on the Windows builds).
  const auto platform = sb::Application::platform();
  const bool windows = platform == sb::RuntimePlatform::WindowsPlayer || platform == sb::RuntimePlatform::WindowsEditor ||
                       platform == sb::RuntimePlatform::WSAPlayerX86 || platform == sb::RuntimePlatform::WSAPlayerX64;
  // The order matters: the settings are asked only when they exist and the platform is not a
  // Windows one.
  if (settings && !windows && settings->ViewReviewButton()) {
    GameObject* holder = Element("ReviewPrompt", canvas);
    // Fills the canvas, so the corner anchor of the rate button below means the canvas corner.
    holder->GetComponent<sb::RectTransform>()->Stretch();
    auto* review = holder->AddComponent<ReviewPanelBehaviour>();
    review->feedback.Reset(fb);
    review->adultCheck.Reset(gate);
    review->storeAddress = fb->storeAddress;
    sb::Handle<ReviewPanelBehaviour> r = review;
    sb::Text* rateText = nullptr;
    GameObject* rate = WordButton("ReviewRateButton", holder, "", {1.0f, 0.72f, 0.3f, 1}, {0, 0}, buttonSize, nullptr,
                                  [r] {
                                    if (r) r->PressRateButton();
                                  }, &rateText);
    // Above the feedback button when that shows, in its place when it is hidden.
    const float y = buttonY + (settings->FeedbackButtonOn() ? buttonSize.y + u(0.02f) : 0);
    // With U = 1000 the button stands at 175 + 85 + 20 = 280 when the feedback button is on, and
    // at 175 when it is off. The choice is made once, while building.
    Place(rate, {1, 0}, {1, 0}, {-u(0.03f), y}, buttonSize);
    KeepInUnits(rate);
    review->rateRect = rate;
    review->buttonText[0].Reset(rateText);
    GameObject* rcover = Veil("ReviewCover", holder);
    GameObject* rcard = Card("ReviewPanel", rcover, {u(1.0f), u(0.52f)});
    review->largeFont.Reset(Label("ReviewQuestion", rcard, {0, u(0.09f)}, {u(0.9f), u(0.2f)},
                                  static_cast<int>(u(1.0f / 15)), kHeading, "", nullptr, true));
    sb::Text* noText = nullptr;
    sb::Text* yesText = nullptr;
    review->noButton = WordButton("ReviewNoButton", rcard, "", kChoice, {-u(0.22f), -u(0.13f)}, {u(0.38f), u(0.1f)},
                                  nullptr, [r] {
                                    if (r) r->PressCloseButton();
                                  }, &noText);
    review->yesButton = WordButton("ReviewYesButton", rcard, "", kSend, {u(0.22f), -u(0.13f)}, {u(0.38f), u(0.1f)},
                                   nullptr, [r] {
                                     if (r) r->PressReviewButton();
                                   }, &yesText);
    review->mediumFont[0].Reset(noText);
    review->mediumFont[1].Reset(yesText);
    review->coverPanel = rcover;
    // The cover and the main panel are the same object here; the card is its child and shows or
    // hides with it.
    review->mainPanel = rcover;
    KeepInUnits(rcard);
    // This is a single slot and not a list like the followers, so assigning it replaces any
    // callback set before. The prompt's question and captions were built without roles and rely on
    // it for language changes.
    if (texts)
      texts->reviewPanelSwap = [r](int) {
        if (r) r->SwapTextLanguages();
      };
    parts.blockingPanels.push_back(rcover);
  }
  return parts;
}

}  // namespace scenes
