/*
 * Builds the settings panel from fractions of one unit and connects each press to GameSettings.
 * SetUpSettingsAndLanguages finds or adds the two components, makes sure the settings are read,
 * has BuildSettingsPanel make the objects, and only then sets the language, so the new texts and
 * flag are already registered for it. BuildSettingsPanel hands its objects to GameSettings before
 * it calls ApplySettings. One shared list of texts and their largest font sizes links the building
 * step to later language changes, when the texts are fitted again.
 */
#include "scenes/SettingsPanel.hpp"

#include <string>
#include <vector>

#include "art/Flags.hpp"
#include "art/Icons.hpp"
#include "art/panels/PanelArt.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "progress/GameSettings.hpp"
#include "scenes/LanguagePanel.hpp"
#include "scenes/SettingsPanelKit.hpp"

namespace scenes {

namespace {

using namespace kit;
using sb::Color;
using sb::GameObject;
using sb::Vector2;

// Sizes are fractions of the panels' unit (the screen height, less on a portrait screen).
constexpr float kGearButton = 0.12f, kGearInset = 0.03f;
// On a portrait screen 1080 wide the unit is 987, so the card is 967 pixels wide and still fits.
constexpr float kCardWidth = 0.98f, kCardHeight = 0.88f;
constexpr float kHeadingY = 0.36f, kHeadingFont = 0.075f;
constexpr float kCloseButton = 0.1f, kCloseInset = 0.065f;
// Row centres run from 0.235 down to -0.165. The step exceeds the height by 0.012, which is the
// gap between rows. The last row ends at -0.209, above the language strip, whose top is at -0.25;
// a sixth row would run into it.
constexpr float kRowTop = 0.235f, kRowStep = 0.1f, kRowHeight = 0.088f, kRowWidth = 0.84f;
constexpr float kRowIcon = 0.07f, kRowIconX = -0.37f;
// The label spans -0.32 to 0.23, between the icon's right edge at -0.335 and the box's left edge
// at 0.331.
constexpr float kLabelX = -0.32f, kLabelWidth = 0.55f, kLabelFont = 0.05f;
constexpr float kBox = 0.078f, kBoxX = 0.37f;
// The arrows' inner edges are at -0.30 and 0.30. Between them the flag takes -0.22 to -0.06 and
// the name -0.04 to 0.26, so widening one means moving another.
constexpr float kLanguageY = -0.315f, kArrowButton = 0.1f, kArrowX = 0.35f;
constexpr float kFlagWidth = 0.16f, kFlagX = -0.14f;
constexpr float kNameX = 0.11f, kNameWidth = 0.3f, kNameFont = 0.055f;

const Color kGearColour{0.45f, 0.6f, 1.0f, 1};     // a calm sky blue: a grown-up's button, not a game one
const Color kCloseColour{1.0f, 0.55f, 0.5f, 1};    // soft coral
const Color kArrowColour{0.56f, 0.52f, 1.0f, 1};   // the violet of the scene's other secondary buttons
const Color kRowColour{1, 1, 1, 0.1f};             // a faint light pill behind each row: one big target
const Color kVeil{0.02f, 0.03f, 0.12f, 0.6f};
const Color kHeadingColour{1.0f, 0.94f, 0.7f, 1};
const Color kLabelColour = Color::white();
const Color kShadowColour{0.02f, 0.03f, 0.15f, 0.55f};

// One line of the table below. The two member pointers let a single loop connect every row:
// `press` is the method a tap calls, and `field` is where GameSettings keeps the row object.
struct Row {
  const char* name;
  const char* role;
  art::SettingsIcon icon;
  void (GameSettings::*press)();
  sb::GameObjectRef GameSettings::*field;
};

const Row kRows[] = {
    {"SoundsToggle", "settings.sounds", art::SettingsIcon::Speaker, &GameSettings::ToggleSounds,
     &GameSettings::soundsToggle},
    {"MusicToggle", "settings.music", art::SettingsIcon::Note, &GameSettings::ToggleMusic, &GameSettings::musicToggle},
    {"HintsToggle", "settings.hints", art::SettingsIcon::Bulb, &GameSettings::ToggleHints, &GameSettings::hintToggle},
    {"EffectsToggle", "settings.effects", art::SettingsIcon::Sparkles, &GameSettings::ToggleLaser,
     &GameSettings::laserToggle},
    {"FeedbackToggle", "settings.feedbackButton", art::SettingsIcon::Bubble, &GameSettings::ToggleFeedback,
     &GameSettings::feedbackToggle},
};

int Px(float size) { return art::PictureSizeFor(size); }

// A text with a soft shadow under it, both following the language and fitting their box.
sb::Text* ShadowedText(const std::string& name, GameObject* parent, Vector2 at, Vector2 box, int px, Color colour,
                       sb::TextAnchor alignment, const std::string& role, LanguagePlayerSelect* texts,
                       std::vector<std::pair<sb::Handle<sb::Text>, int>>& fitted) {
  // The shadow is shifted by a twentieth of the font size, but by at least one pixel so that small
  // texts keep it: 50 px gives 2.5. It is made before the text so that the text is drawn over it.
  const float drop = std::max(1.0f, static_cast<float>(px) * 0.05f);
  GameObject* shadow = Element(name + "Shadow", parent);
  Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, at + Vector2{drop, -drop}, box);
  sb::Text* s = AddText(shadow, px, kShadowColour, alignment);
  GameObject* o = Element(name, parent);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, at, box);
  sb::Text* t = AddText(o, px, colour, alignment);
  // With `texts` both copies are registered under the same role and change together. Without it
  // the words are looked up once, and nothing here changes them later.
  if (texts) {
    texts->Add(role, s);
    texts->Add(role, t);
  } else {
    s->text = t->text = lang::Text(role);
  }
  // The largest size is stored with each handle, so a later fit starts from the designed size and
  // not from an already shrunk one. Both copies are listed, or the shadow would stop matching its
  // text.
  fitted.push_back({s, px});
  fitted.push_back({t, px});
  FitText(s, px);
  FitText(t, px);
  return t;
}

}  // namespace

SettingsPanelParts BuildSettingsPanel(GameObject* canvas, GameSettings* settings, LanguagePlayerSelect* texts) {
  SettingsPanelParts parts;
  // Without a canvas both pointers in the result stay null and `settings` is left untouched.
  if (!canvas) return parts;
  const float U = Unit();
  // Rounds down to whole pixels: with a unit of 1080, 0.12 gives 129.6 and so 129. Negative
  // fractions also round down, -0.37 to -400, so mirrored places are written as -u(x) and not
  // u(-x).
  auto u = [U](float f) { return std::floor(f * U); };
  // The press handlers test this handle before they use it. With null `settings` the buttons are
  // still built, but pressing them does nothing.
  sb::Handle<GameSettings> gs = settings;
  // Shared because the language follower registered below keeps using the list after this function
  // has returned.
  auto fitted = std::make_shared<std::vector<std::pair<sb::Handle<sb::Text>, int>>>();

  // The gear, at the bottom left corner.
  const float gear = u(kGearButton);
  // 0.56 is the share of a button that RoundButton gives its icon, so the picture is asked for at
  // the size it is shown. Change the two together.
  parts.button = RoundButton("SettingsButton", canvas, art::SettingsIconSprite(art::SettingsIcon::Gear, Px(gear * 0.56f)),
                             kGearColour, gear, [gs] {
                               if (gs) gs->ActivatePanel();
                             });
  // Replaces the centred place RoundButton gave it. The pivot is the middle, so half the size is
  // added to the inset: with a unit of 1080 the centre is 32 + 64.5 = 96.5 pixels from both edges.
  Place(parts.button, {0, 0}, {0.5f, 0.5f}, {u(kGearInset) + gear / 2, u(kGearInset) + gear / 2}, {gear, gear});

  // The panel: a veil over the whole screen that keeps taps from what lies behind, and the card.
  GameObject* panel = Element("SettingsPanel", canvas);
  panel->GetComponent<sb::RectTransform>()->Stretch();
  parts.panel = panel;
  const Vector2 cardSize{u(kCardWidth), u(kCardHeight)};
  // The panel itself stretches with the canvas, so the veil and the card each follow the unit on
  // their own. Both are centred and scale by the same ratio, which keeps the veil's opening behind
  // the card.
  KeepInUnits(VeilAround(panel, cardSize, kVeil));
  GameObject* card = Element("SettingsCard", panel);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize);
  // The card must take presses itself, because the veil leaves its middle open and taps there
  // would reach what lies behind. The halved sizes are cut to whole numbers, so the picture's
  // proportions can differ slightly from the card's; with preserveAspect off it still fills the
  // card.
  AddImage(card, art::PanelCardSprite(static_cast<int>(cardSize.x / 2), static_cast<int>(cardSize.y / 2)),
           Color::white(), true)
      ->preserveAspect = false;

  ShadowedText("SettingsHeading", card, {0, u(kHeadingY)}, {u(kCardWidth) * 0.7f, u(0.1f)},
               static_cast<int>(u(kHeadingFont)), kHeadingColour, sb::TextAnchor::MiddleCenter, "settings.heading",
               texts, *fitted);

  GameObject* close = RoundButton("SettingsCloseButton", card,
                                  art::SettingsIconSprite(art::SettingsIcon::Close, Px(u(kCloseButton) * 0.56f)),
                                  kCloseColour, u(kCloseButton), [gs] {
                                    if (gs) gs->ClosePanel();
                                  });
  // Measured from the card's top right corner: the centre is 0.065 in and half the button is 0.05,
  // which leaves a margin of 0.015.
  Place(close, {1, 1}, {0.5f, 0.5f}, {-u(kCloseInset), -u(kCloseInset)}, {u(kCloseButton), u(kCloseButton)});

  // The five rows: the whole row takes the tap. The row's first child holds the box, whose "Background" holds
  // the check mark (where the settings look for it).
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& r = kRows[i];
    GameObject* row = Element(r.name, card);
    const float y = u(kRowTop) - u(kRowStep) * static_cast<float>(i);
    Place(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {u(kRowWidth), u(kRowHeight)});
    // No sprite is set: the colour and the corner radius make the shape, and a radius of half the
    // height gives fully round ends.
    auto* pill = row->AddComponent<sb::Image>();
    pill->color = kRowColour;
    pill->cornerRadius = u(kRowHeight) / 2;
    auto* button = row->AddComponent<sb::Button>();
    button->colors.highlightedColor = {1, 1, 1, 1};
    button->colors.pressedColor = {0.7f, 0.8f, 1.0f, 1};
    auto press = r.press;
    button->onClick.AddListener([gs, press] {
      if (gs) (gs.get()->*press)();
    });
    // Keep this before the icon and the label, since the settings rely on it being the row's first
    // child. The pictures in the row do not take presses, so a tap on them goes to the row's
    // button.
    GameObject* toggle = Element("Toggle", row);
    Place(toggle, {0.5f, 0.5f}, {0.5f, 0.5f}, {u(kBoxX), 0}, {u(kBox), u(kBox)});
    GameObject* box = Element("Background", toggle);
    box->GetComponent<sb::RectTransform>()->Stretch();
    AddImage(box, art::ToggleBoxSprite(Px(u(kBox))), Color::white());
    GameObject* mark = Element("Checkmark", box);
    mark->GetComponent<sb::RectTransform>()->Stretch();
    AddImage(mark, art::ToggleCheckSprite(Px(u(kBox))), Color::white());
    GameObject* icon = Element("Icon", row);
    Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {u(kRowIconX), 0}, {u(kRowIcon), u(kRowIcon)});
    AddImage(icon, art::SettingsIconSprite(r.icon, Px(u(kRowIcon))), Color::white());
    // Place works from the centre, so half the width is added to the label's left edge: -0.32 +
    // 0.275 = -0.045.
    ShadowedText("Label", row, {u(kLabelX) + u(kLabelWidth) / 2, 0}, {u(kLabelWidth), u(kRowHeight)},
                 static_cast<int>(u(kLabelFont)), kLabelColour, sb::TextAnchor::MiddleLeft, r.role, texts, *fitted);
    // GameSettings is given the whole row, not the inner "Toggle" object.
    if (settings) settings->*r.field = row;
  }

  // The language: an arrow each side of the flag and the language's own name.
  GameObject* language = Element("SettingsLanguage", card);
  Place(language, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, u(kLanguageY)}, {u(kRowWidth), u(0.13f)});
  GameObject* left = RoundButton("SettingsLanguageLeft", language,
                                 art::SettingsIconSprite(art::SettingsIcon::ArrowLeft, Px(u(kArrowButton) * 0.56f)),
                                 kArrowColour, u(kArrowButton), [gs] {
                                   if (gs) gs->LanguageLeft();
                                 });
  // RoundButton has already set the size and the centre anchor, so only the sideways shift is
  // needed.
  left->GetComponent<sb::RectTransform>()->SetAnchoredPosition({-u(kArrowX), 0});
  GameObject* right = RoundButton("SettingsLanguageRight", language,
                                  art::SettingsIconSprite(art::SettingsIcon::ArrowRight, Px(u(kArrowButton) * 0.56f)),
                                  kArrowColour, u(kArrowButton), [gs] {
                                    if (gs) gs->LanguageRight();
                                  });
  right->GetComponent<sb::RectTransform>()->SetAnchoredPosition({u(kArrowX), 0});
  GameObject* flag = Element("SettingsFlag", language);
  const float flagW = u(kFlagWidth);
  Place(flag, {0.5f, 0.5f}, {0.5f, 0.5f}, {u(kFlagX), 0}, {flagW, flagW * 1.1f / 1.6f});
  // A language number below 1 shows the flag of language 1, as in the follower below.
  sb::Image* flagImage = AddImage(flag, art::FlagSprite(lang::Code(std::max(1, lang::Language())), Px(flagW)),
                                  Color::white());
  ShadowedText("SettingsLanguageName", language, {u(kNameX), 0},
               {u(kNameWidth), u(0.1f)}, static_cast<int>(u(kNameFont)), kLabelColour, sb::TextAnchor::MiddleCenter,
               "language.name", texts, *fitted);

  if (texts) {
    sb::Handle<sb::Image> flagHandle = flagImage;
    const int px = Px(flagW);
    // Runs with the new language number; one outside 1 to lang::Count() shows the flag of language
    // 1. The refit measures the words each text holds at that moment, so the texts must have
    // changed before it runs. FitText skips a null text.
    texts->followers.push_back([flagHandle, px, fitted](int l) {
      if (flagHandle) flagHandle->sprite = art::FlagSprite(lang::Code(l >= 1 && l <= lang::Count() ? l : 1), px);
      for (auto& [t, size] : *fitted) FitText(t.get(), size);
    });
  }
  if (settings) {
    settings->settingsPanel = panel;
    settings->languageImage = flag;
    settings->languageButton = language;
    settings->settingsTexts = card;
    // A handler that is already set is kept.
    if (texts && !settings->onLanguageChanged) {
      sb::Handle<LanguagePlayerSelect> lps = texts;
      settings->onLanguageChanged = [lps](int l) {
        if (lps) lps->ChangleLanguage(l);
      };
    }
  }
  // Done after both have been placed, because KeepInUnits records the position it finds. The
  // card's children scale with it and need no call of their own.
  KeepInUnits(parts.button);
  KeepInUnits(card);
  panel->SetActive(false);
  // Must stay after the rows, the flag and the panel have been handed over, so that the settings
  // are applied to these objects.
  if (settings) settings->ApplySettings();
  return parts;
}

SettingsPanelParts SetUpSettingsAndLanguages(GameObject* canvas, GameObject* scriptObject) {
  // Without the script object nothing is built, not even the gear.
  if (!scriptObject) return {};
  auto* settings = scriptObject->GetComponent<GameSettings>();
  if (!settings) settings = scriptObject->AddComponent<GameSettings>();
  auto* texts = scriptObject->GetComponent<LanguagePlayerSelect>();
  if (!texts) texts = scriptObject->AddComponent<LanguagePlayerSelect>();
  // Has to come before the panel is built, because BuildSettingsPanel ends by applying the
  // settings.
  if (GameSettings::Active() != settings) settings->GetSettings();
  // The settings' and the language choice's clicks are the scene's own select sound.
  if (!settings->selectSound) settings->selectSound = [] { Ref::PlaySelect(); };
  SettingsPanelParts parts = BuildSettingsPanel(canvas, settings, texts);
  // The scene's texts in the stored language (English while none is chosen).
  texts->ChangleLanguage(settings->ReturnLanguage());
  // Made after the settings panel, so it comes later on the canvas and lies over it.
  if (settings->ReturnLanguage() == lang::kNotChosen) BuildLanguagePanel(canvas, settings, texts);
  return parts;
}

}  // namespace scenes
