/*
 * Builds the full-screen language choice and wires it to ChooseLanguagePanel, which holds the
 * chosen language. The builder lays out the cover, the card and the shadowed texts, hands the flag
 * image and the main texts to the panel, then starts it by hand with language 1. An arrow press
 * goes to the panel first, and the texts are then copied to their shadows. LanguageChoiceFront
 * notices a changed text in its next update and fits it again.
 */
#include "scenes/LanguagePanel.hpp"

#include <algorithm>
#include <memory>

#include "art/Flags.hpp"
#include "art/Icons.hpp"
#include "art/panels/PanelArt.hpp"
#include "playerselect/ChooseLanguagePanel.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "progress/GameSettings.hpp"
#include "scenes/SettingsPanelKit.hpp"

namespace scenes {

namespace {

using namespace kit;
using sb::Color;
using sb::GameObject;
using sb::Vector2;

// These sizes and places are shares of Unit(), the places measured from the card's middle with up
// positive. They depend on each other: an arrow centred at 0.33 and 0.15 wide spans 0.255 to
// 0.405, clear of the flag's edge at 0.21 and inside the card's at 0.46.
constexpr float kCardWidth = 0.92f, kCardHeight = 0.78f;
constexpr float kLabelY = 0.28f, kLabelFont = 0.075f;
constexpr float kFlagWidth = 0.42f, kFlagY = 0.02f;
constexpr float kNameY = -0.19f, kNameFont = 0.07f;
constexpr float kArrowButton = 0.15f, kArrowX = 0.33f;
constexpr float kProceedButton = 0.16f;
const Color kCover{0.03f, 0.05f, 0.2f, 0.86f};  // the deep blue of space: the scene behind shows faintly
const Color kArrowColour{0.56f, 0.52f, 1.0f, 1};
const Color kProceedColour{0.3f, 0.8f, 0.38f, 1};  // the green of "go"
const Color kLabelColour{1.0f, 0.94f, 0.7f, 1};
const Color kShadowColour{0.02f, 0.03f, 0.15f, 0.55f};

// Keeps the choice in front of everything the scene made after it, and its texts fitting their boxes.
struct LanguageChoiceFront : sb::Behaviour<LanguageChoiceFront> {
  // Each text is paired with its full size in pixels, so every fitting begins from that size and
  // not from an earlier, reduced one.
  std::vector<std::pair<sb::Handle<sb::Text>, int>> fitted;
  std::vector<std::string> shown;
  void Start() override { transform().SetAsLastSibling(); }
  void Update() override {
    // A new entry count clears the remembered texts, so every text that is not empty is fitted
    // again.
    if (shown.size() != fitted.size()) shown.assign(fitted.size(), {});
    for (size_t i = 0; i < fitted.size(); ++i)
      if (sb::Text* t = fitted[i].first.get(); t && t->text != shown[i]) {
        FitText(t, fitted[i].second);
        shown[i] = t->text;
      }
  }
};

}  // namespace

GameObject* BuildLanguagePanel(GameObject* canvas, GameSettings* settings, LanguagePlayerSelect* texts) {
  if (!canvas) return nullptr;
  const float U = Unit();
  auto u = [U](float f) { return std::floor(f * U); };

  // The cover: the whole screen, taking every press, so nothing behind is tapped before a language is chosen.
  GameObject* root = Element("LanguageChoice", canvas);
  root->GetComponent<sb::RectTransform>()->Stretch();
  auto* front = root->AddComponent<LanguageChoiceFront>();
  const Vector2 cardSize{u(kCardWidth), u(kCardHeight)};
  KeepInUnits(VeilAround(root, cardSize, kCover));

  GameObject* card = Element("LanguageCard", root);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize);
  AddImage(card, art::PanelCardSprite(static_cast<int>(cardSize.x / 2), static_cast<int>(cardSize.y / 2)),
           Color::white(), true)
      ->preserveAspect = false;

  auto text = [&](const std::string& name, float y, float font, Color colour) {
    const int px = static_cast<int>(u(font));
    // The shadow's offset is a twentieth of the letter size but at least one pixel: 15 px letters
    // would give 0.75, so they get 1.
    const float drop = std::max(1.0f, static_cast<float>(px) * 0.05f);
    GameObject* s = Element(name + "Shadow", card);
    Place(s, {0.5f, 0.5f}, {0.5f, 0.5f}, {drop, u(y) - drop}, {cardSize.x * 0.86f, u(font) * 1.5f});
    sb::Text* st = AddText(s, px, kShadowColour);
    GameObject* o = Element(name, card);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, u(y)}, {cardSize.x * 0.86f, u(font) * 1.5f});
    sb::Text* t = AddText(o, px, colour);
    front->fitted.push_back({st, px});
    front->fitted.push_back({t, px});
    return std::pair{st, t};
  };
  auto [labelShadow, label] = text("LanguageLabel", kLabelY, kLabelFont, kLabelColour);
  auto [nameShadow, name] = text("LanguageName", kNameY, kNameFont, Color::white());

  GameObject* flag = Element("LanguageFlag", card);
  const float flagW = u(kFlagWidth);
  Place(flag, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, u(kFlagY)}, {flagW, flagW * 1.1f / 1.6f});
  sb::Image* flagImage = AddImage(flag, nullptr, Color::white());

  auto* panel = root->AddComponent<ChooseLanguagePanel>();
  // Languages count from 1 but the vector from 0, so language l has its flag at index l - 1.
  for (int l = 1; l <= lang::Count(); ++l) panel->flags.push_back(art::FlagSprite(lang::Code(l), art::PictureSizeFor(flagW)));
  panel->flagImg = flagImage;
  panel->langText = name;
  panel->label = label;
  panel->settings = settings;
  panel->sceneTexts = texts;
  // The shadows say what their texts say.
  sb::Handle<sb::Text> nameH = name, labelH = label, nameShadowH = nameShadow, labelShadowH = labelShadow;
  // The panel knows only the main texts, so this must run after each change of them or the shadows
  // keep the old words. It outlives this function inside the buttons, hence the handles held by
  // value and checked before use.
  auto mirror = [nameH, labelH, nameShadowH, labelShadowH] {
    if (nameH && nameShadowH) nameShadowH->text = nameH->text;
    if (labelH && labelShadowH) labelShadowH->text = labelH->text;
  };

  sb::Handle<ChooseLanguagePanel> p = panel;
  GameObject* left = RoundButton("ChooseLanguageLeft", card,
                                 art::SettingsIconSprite(art::SettingsIcon::ArrowLeft, art::PictureSizeFor(u(kArrowButton) * 0.56f)),
                                 kArrowColour, u(kArrowButton), [p, mirror] {
                                   if (p) p->PressButtonLeft();
                                   mirror();
                                 });
  // Rounding comes before the minus sign, which keeps both arrows equally far out: 333.3 gives
  // -333 and 333, while rounding -333.3 down would give -334.
  left->GetComponent<sb::RectTransform>()->SetAnchoredPosition({-u(kArrowX), u(kFlagY)});
  GameObject* right = RoundButton("ChooseLanguageRight", card,
                                  art::SettingsIconSprite(art::SettingsIcon::ArrowRight, art::PictureSizeFor(u(kArrowButton) * 0.56f)),
                                  kArrowColour, u(kArrowButton), [p, mirror] {
                                    if (p) p->PressButtonRight();
                                    mirror();
                                  });
  right->GetComponent<sb::RectTransform>()->SetAnchoredPosition({u(kArrowX), u(kFlagY)});
  GameObject* proceed = RoundButton("ChooseLanguageProceed", card,
                                    art::IconSprite(art::Icon::Check, art::PictureSizeFor(u(kProceedButton) * 0.56f)),
                                    kProceedColour, u(kProceedButton), [p] {
                                      if (p) p->PressProceedButton();
                                    });
  // Below the card's middle, over its lower edge, where a thumb finds it.
  proceed->GetComponent<sb::RectTransform>()->SetAnchoredPosition({0, -cardSize.y / 2 + u(0.02f)});

  // English first (the panel's own start), the scene's texts with it.
  panel->Awake();
  // Set after Awake, so that nothing Awake does can replace it, and before Show, which presents
  // the choice; mirror comes last because it copies the texts as Show left them.
  panel->chosenLanguage = 1;
  panel->Show();
  mirror();
  KeepInUnits(card);
  root->transform().SetAsLastSibling();
  return root;
}

}  // namespace scenes
