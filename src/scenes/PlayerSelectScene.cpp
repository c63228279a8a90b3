// The player-selection scene: the game's front door. The players stand on a rolling drum at the left, each a big
// bright entry with the name in Andika; the add-player entry, white with a friendly figure and a green plus, comes
// last. The space backdrop and a little house of blocks fill the right, under the question "Who is playing?".
// A tap on a name starts the levels as that child; a long press opens the player's options; the add-player entry
// opens the name card.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/Icons.hpp"
#include "art/PickerArt.hpp"
#include "platform/Platform.hpp"
#include "platform/render/Font.hpp"
#include "graph/DrawGraph.hpp"
#include "playerselect/FindPlayers.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/LoadingIndicator.hpp"
#include "playerselect/OnLoad.hpp"
#include "playerselect/PassPlayerName.hpp"
#include "playerselect/PickerWidgets.hpp"
#include "playerselect/PlayerOptions.hpp"
#include "playerselect/PlayerPickerBehaviour.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/ShowPlayerName.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "presentation/MusicScript.hpp"
#include "presentation/ShutDownButton.hpp"
#include "presentation/SoundsPlayerSelect.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/SettingsPanelKit.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/GraphViewPanel.hpp"
#include "scenes/FeedbackPanels.hpp"
#include "scenes/SettingsPanel.hpp"

namespace scenes {

namespace {

// The scenes' shared element helpers.
using kit::Element;
using kit::Place;

using sb::Color;
using sb::GameObject;
using sb::Vector2;

// The players' colours: deep enough for white names to read on them, bright enough to be cheerful.
const std::vector<Color> kEntryColours = {{0.93f, 0.38f, 0.38f, 1}, {0.22f, 0.56f, 0.96f, 1}, {0.26f, 0.70f, 0.38f, 1},
                                          {0.96f, 0.55f, 0.18f, 1}, {0.60f, 0.42f, 0.92f, 1}, {0.92f, 0.38f, 0.64f, 1},
                                          {0.10f, 0.64f, 0.68f, 1}};
const Color kNameColour{1.0f, 0.99f, 0.95f, 1};
const Color kNameShadow{0.02f, 0.04f, 0.18f, 0.45f};
constexpr float kNameShadowOffset = 0.05f;  // of the entry's height, down and to the right
constexpr float kNameInset = 0.08f;         // of the entry's width, each side
constexpr float kPictureInset = 0.08f;      // of the entry's height: the add-player figure nearly fills it

// The question at the top right.
constexpr float kTitleFont = 1.0f / 11;           // of the screen height
const Color kTitleColour{1.0f, 0.95f, 0.70f, 1};  // a warm starlight yellow

// The name card and the options card: a deep blue card over a dim veil.
const Color kVeil{0.02f, 0.03f, 0.12f, 0.6f};
const Color kCard{0.15f, 0.22f, 0.52f, 0.97f};
const Color kFieldColour{1, 1, 1, 1};
const Color kFieldText{0.10f, 0.14f, 0.38f, 1};
const Color kPlaceholder{0.55f, 0.60f, 0.75f, 1};
const Color kMessageColour{1.0f, 0.86f, 0.45f, 1};  // a warm yellow word, never an alarming red
const Color kOkColour{0.30f, 0.80f, 0.38f, 1};      // the game's green "go"
const Color kCloseColour{1.0f, 0.62f, 0.28f, 1};    // the warm orange of the corner buttons
const Color kBackColour{0.30f, 0.80f, 0.38f, 1};
const Color kRemoveColour{0.56f, 0.52f, 1.0f, 1};        // calm violet: removing is no alarm, the files stay
constexpr float kCardWidth = 0.8f, kCardHeight = 0.56f;  // of the screen width and height ...
constexpr float kCardMostWidth = 1.15f;                  // ... and at most this much of the height wide
constexpr float kCardFont = 1.0f / 14, kFieldFont = 1.0f / 12, kMessageFont = 1.0f / 26;
constexpr float kRoundButton = 0.15f;  // of the screen height
// The quit button of a desktop: small and quiet in the top right corner, where a window's own close button is,
// far from the names a child taps.
constexpr float kQuitButton = 0.075f, kQuitInset = 0.02f;  // of the screen height
const Color kQuitColour{0.45f, 0.52f, 0.78f, 1};
constexpr int kFieldLimit = 64;        // letters the field takes: well past the longest name, so the rule can say so

constexpr const char* kUiCanvasTag = "UICanvas";

sb::RectTransform* Rect(GameObject* o) { return o->GetComponent<sb::RectTransform>(); }


sb::Text* AddText(GameObject* o, const std::string& text, int size, Color colour, bool wrap = false) {
  auto* t = o->AddComponent<sb::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  t->bold = true;
  t->wrap = wrap;
  t->alignment = sb::TextAnchor::MiddleCenter;
  return t;
}


// A text with a soft shadow below it: two elements of one name ("X" and "XShadow"), both following the language.
sb::Text* ShadowedText(const std::string& name, GameObject* parent, const std::string& role, int size, Color colour,
                       float offset, LanguagePlayerSelect* texts) {
  GameObject* s = Element(name + "Shadow", parent);
  Rect(s)->Stretch({offset, -offset}, {offset, -offset});
  texts->Add(role, AddText(s, "", size, kNameShadow, true));
  GameObject* t = Element(name, parent);
  Rect(t)->Stretch();
  sb::Text* main = AddText(t, "", size, colour, true);
  texts->Add(role, main);
  return main;
}


GameObject* WordButton(const std::string& name, GameObject* parent, const std::string& role, Color colour, Vector2 size,
                       int font, std::function<void()> onClick, LanguagePlayerSelect* texts) {
  GameObject* b = Element(name, parent);
  Rect(b)->sizeDelta = size;
  auto* face = b->AddComponent<sb::Image>();
  face->color = colour;
  face->cornerRadius = size.y * 0.5f;
  b->AddComponent<sb::Button>()->onClick.AddListener(std::move(onClick));
  GameObject* t = Element(name + "Text", b);
  Rect(t)->Stretch();
  sb::Text* text = AddText(t, role, font, kNameColour);
  if (texts) texts->Add(role, text);
  return b;
}

GameObject* Veil(const std::string& name, GameObject* canvas) {
  GameObject* v = Element(name, canvas);
  Rect(v)->Stretch();
  auto* img = v->AddComponent<sb::Image>();
  img->color = kVeil;
  img->raycastTarget = true;  // nothing behind the card takes a press
  return v;
}

GameObject* Card(GameObject* veil, float W, float H) {
  GameObject* c = Element("Card", veil);
  Place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
        {std::floor(std::min(kCardWidth * W, kCardMostWidth * H)), std::floor(kCardHeight * H)});
  auto* img = c->AddComponent<sb::Image>();
  img->color = kCard;
  img->cornerRadius = H * 0.05f;
  return c;
}

// The template of one entry of the drum: a rounded face, the name with its shadow, and the add-player picture.
GameObject* MakeEntryTemplate(GameObject* canvas3D, float W, float H) {
  const float w = std::floor(0.35f * W), h = std::floor(0.0875f * W);
  GameObject* e = Element("PlayerPicker", canvas3D);
  Rect(e)->sizeDelta = {w, h};
  auto* face = e->AddComponent<sb::Image>();
  face->color = kEntryColours[0];
  face->cornerRadius = h * 0.5f;
  auto* button = e->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0.85f, 0.85f, 0.9f, 1};
  e->AddComponent<sb::PointerHandler>();
  const float offset = h * kNameShadowOffset;
  GameObject* shadow = Element("NameShadow", e);
  Rect(shadow)->Stretch({w * kNameInset + offset, -offset}, {-w * kNameInset + offset, -offset});
  AddText(shadow, "", static_cast<int>(H / 18), kNameShadow);
  GameObject* name = Element("NameText", e);
  Rect(name)->Stretch({w * kNameInset, 0}, {-w * kNameInset, 0});
  AddText(name, "", static_cast<int>(H / 18), kNameColour);
  const float inset = h * kPictureInset;
  GameObject* pictureShadow = Element("PictureShadow", e);
  Rect(pictureShadow)->Stretch({inset + offset, inset - offset}, {-inset + offset, -inset - offset});
  auto* ps = pictureShadow->AddComponent<sb::Image>();
  ps->sprite = art::AddPlayerSprite(art::PictureSizeFor(h));
  ps->color = {0.1f, 0.15f, 0.4f, 0.18f};
  ps->preserveAspect = true;
  ps->raycastTarget = false;
  GameObject* picture = Element("Picture", e);
  Rect(picture)->Stretch({inset, inset}, {-inset, -inset});
  auto* pi = picture->AddComponent<sb::Image>();
  pi->sprite = art::AddPlayerSprite(art::PictureSizeFor(h));
  pi->preserveAspect = true;
  pi->raycastTarget = false;
  e->AddComponent<PlayerPickerBehaviour>();
  e->SetActive(false);
  return e;
}

}  // namespace

void BuildPlayerSelectScene() {
  const float W = static_cast<float>(sb::Screen::width());
  const float H = static_cast<float>(sb::Screen::height());

  // The scenery: the space backdrop, and a little house of blocks on a grid, seen on the right.
  GameObject* cam = BuildPickerScenery();

  GameObject* canvas3D = GameObject::Create("Canvas3D");
  canvas3D->AddComponent<sb::Canvas>()->renderMode = sb::Canvas::RenderMode::PixelSpace3D;
  GameObject* canvas = sb::CreateCanvas("Canvas");
  canvas->tag = kUiCanvasTag;

  // The record that goes with the child into the building scene.
  GameObject* gm = GameObject::Create("GameManager");
  gm->tag = "GameManager";
  auto* info = gm->AddComponent<PlayerInfo>();
  info->originalGameManager = true;
  gm->AddComponent<ChooseLevel>();
  gm->AddComponent<CreateAndReadData>();

  GameObject* sounds = GameObject::Create("SoundsMaster");
  sounds->AddComponent<SoundsPlayerSelect>();
  MusicScript::CreateMusicObject();  // the music starts with the first scene and plays on through the others

  // The scene's controller, with the settings and the texts that follow the language.
  GameObject* so = GameObject::Create("ScriptObject");
  so->tag = "ScriptObject";
  so->AddComponent<GameSettings>();
  auto* texts = so->AddComponent<LanguagePlayerSelect>();

  // The question above the scenery.
  GameObject* titleArea = Element("Title", canvas);
  Place(titleArea, {1, 1}, {1, 1}, {-W * 0.03f, -H * 0.06f}, {W * 0.55f, H * 0.16f});
  sb::Text* title = ShadowedText("TitleText", titleArea, "picker.title", static_cast<int>(H * kTitleFont), kTitleColour,
                                 H * 0.005f, texts);
  // The question keeps to one line in every language and on every screen: smaller letters when it is long.
  title->wrap = false;
  sb::Text* titleShadow = Rect(titleArea)->transform().Find("TitleTextShadow")->gameObject()->GetComponent<sb::Text>();
  titleShadow->wrap = false;
  texts->followers.push_back([t = sb::Handle<sb::Text>(title), sh = sb::Handle<sb::Text>(titleShadow),
                              width = W * 0.55f, px = static_cast<int>(H * kTitleFont)](int) {
    if (!t || !sh) return;
    t->fontSize = sh->fontSize = FittedFontSize(t->text, px, width, t->bold);
  });

  // The name card.
  GameObject* nameInput = Element("NameInput", canvas);
  nameInput->tag = "InputField";
  Rect(nameInput)->Stretch();
  GameObject* nameVeil = Veil("NamePanel", nameInput);
  GameObject* nameCard = Card(nameVeil, W, H);
  const float cardW = Rect(nameCard)->sizeDelta.x, cardH = Rect(nameCard)->sizeDelta.y;
  GameObject* heading = Element("NameHeading", nameCard);
  Place(heading, {0.5f, 1}, {0.5f, 1}, {0, -cardH * 0.06f}, {cardW * 0.9f, cardH * 0.2f});
  texts->Add("picker.name.heading", AddText(heading, "", static_cast<int>(H * kCardFont), kNameColour));
  GameObject* fieldObj = Element("NameField", nameCard);
  Place(fieldObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, cardH * 0.1f}, {cardW * 0.82f, H * 0.13f});
  auto* fieldFace = fieldObj->AddComponent<sb::Image>();
  fieldFace->color = kFieldColour;
  fieldFace->cornerRadius = H * 0.03f;
  auto* field = fieldObj->AddComponent<sb::InputField>();
  field->characterLimit = kFieldLimit;
  GameObject* fieldText = Element("NameFieldText", fieldObj);
  Rect(fieldText)->Stretch({H * 0.03f, 0}, {-H * 0.03f, 0});
  field->textComponent.Reset(AddText(fieldText, "", static_cast<int>(H * kFieldFont), kFieldText));
  GameObject* placeholder = Element("NameFieldPlaceholder", fieldObj);
  Rect(placeholder)->Stretch({H * 0.03f, 0}, {-H * 0.03f, 0});
  sb::Text* placeholderText = AddText(placeholder, "", static_cast<int>(H * kFieldFont * 0.8f), kPlaceholder);
  placeholderText->bold = false;
  texts->Add("picker.name.placeholder", placeholderText);
  field->placeholder.Reset(placeholder);
  GameObject* message = Element("NameMessage", nameCard);
  Place(message, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -cardH * 0.085f}, {cardW * 0.92f, cardH * 0.17f});
  AddText(message, "", static_cast<int>(H * kMessageFont), kMessageColour, true);
  message->SetActive(false);

  auto* pass = nameInput->AddComponent<PassPlayerName>();
  auto* shower = nameInput->AddComponent<ShowPlayerName>();
  shower->panel.Reset(nameVeil);
  shower->messageText.Reset(message->GetComponent<sb::Text>());
  pass->nameShower.Reset(shower);
  pass->field.Reset(field);
  const float button = H * kRoundButton;
  GameObject* ok = IconRoundButton("NameOkButton", nameCard, art::IconSprite(art::Icon::Check, art::PictureSizeFor(button)),
                               kOkColour, button, 0.22f, [p = sb::Handle<PassPlayerName>(pass)] {
                                 if (p) p->SendName();
                               });
  Place(ok, {0.5f, 0}, {0.5f, 0.5f}, {cardW * 0.16f, cardH * 0.2f}, {button, button});
  GameObject* close = IconRoundButton("NameCloseButton", nameCard, art::CrossIconSprite(art::PictureSizeFor(button)),
                                  kCloseColour, button * 0.8f, 0.22f, [p = sb::Handle<PassPlayerName>(pass)] {
                                    if (p) p->Cancel();
                                  });
  Place(close, {0.5f, 0}, {0.5f, 0.5f}, {-cardW * 0.16f, cardH * 0.2f}, {button * 0.8f, button * 0.8f});
  nameVeil->SetActive(false);

  // The player's options, opened by a long press on the player's name.
  GameObject* options = Veil("PlayerOptions", canvas);
  GameObject* optionsCard = Card(options, W, H);
  GameObject* optName = Element("PlayerNameText", optionsCard);
  Place(optName, {0.5f, 1}, {0.5f, 1}, {0, -cardH * 0.07f}, {cardW * 0.9f, cardH * 0.22f});
  AddText(optName, "", static_cast<int>(H * kCardFont * 1.1f), kTitleColour);
  GameObject* question = Element("OptionsQuestion", optionsCard);
  Place(question, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, cardH * 0.04f}, {cardW * 0.9f, cardH * 0.2f});
  texts->Add("picker.options.question",
             AddText(question, "", static_cast<int>(H * kMessageFont * 1.2f), kNameColour, true));
  const Vector2 wordSize{std::floor(cardW * 0.36f), std::floor(H * 0.11f)};
  GameObject* remove = WordButton(
      "RemovePlayerButton", optionsCard, "picker.options.remove", kRemoveColour, wordSize, static_cast<int>(H / 20),
      [] {
        if (Ref::scriptObject)
          if (auto* o = Ref::scriptObject->GetComponent<PlayerOptions>()) o->Remove();
      },
      texts);
  Place(remove, {0.5f, 0}, {0.5f, 0.5f}, {-cardW * 0.21f, cardH * 0.2f}, wordSize);
  GameObject* back = WordButton(
      "OptionsBackButton", optionsCard, "picker.options.back", kBackColour, wordSize, static_cast<int>(H / 20),
      [] {
        if (Ref::scriptObject)
          if (auto* o = Ref::scriptObject->GetComponent<PlayerOptions>()) o->Back();
      },
      texts);
  Place(back, {0.5f, 0}, {0.5f, 0.5f}, {cardW * 0.21f, cardH * 0.2f}, wordSize);
  options->SetActive(false);

  // The loading indicator, in front of everything once a child is picked.
  GameObject* loading = Veil("LoadingIndicator", canvas);
  GameObject* loadingText = Element("LoadingText", loading);
  Rect(loadingText)->Stretch();
  auto* indicator = loading->AddComponent<LoadingIndicator>();
  indicator->txt.Reset(AddText(loadingText, "", static_cast<int>(H / 18), kNameColour));
  loading->SetActive(false);

  // The desktop editor's button that clears every player (shown only there; a developer's, in English only).
  GameObject* removeAll = WordButton(
      "RemovePlayersButton", canvas, "Remove all players", kRemoveColour, {H * 0.5f, H * 0.08f},
      static_cast<int>(H / 30),
      [] {
        if (Ref::scriptObject)
          if (auto* o = Ref::scriptObject->GetComponent<OnLoad>()) o->RemovePlayersButton();
      },
      nullptr);
  Place(removeAll, {1, 0}, {1, 0}, {-H * 0.03f, H * 0.03f}, {H * 0.5f, H * 0.08f});
  removeAll->SetActive(false);

  GameObject* tmpl = MakeEntryTemplate(canvas3D, W, H);

  auto* ref = so->AddComponent<Ref>();
  ref->Canvas = canvas;
  ref->soundsMaster = sounds;
  ref->LoadingIndicator = loading;
  ref->MainCamera = cam;
  ref->Canvas3D = canvas3D;
  ref->gameManager = gm;
  auto* onLoad = so->AddComponent<OnLoad>();
  onLoad->removePlayersButton = removeAll;
  auto* finder = so->AddComponent<FindPlayers>();
  finder->playerPicker = tmpl;
  finder->canvas = canvas3D;
  finder->colors = kEntryColours;
  auto* control = so->AddComponent<TouchControlPlayerSelect>();
  control->canvas = canvas3D;
  so->AddComponent<PlayerOptions>();

  // The settings (the gear) and, at the very first start, the language choice in front of everything. While any
  // of the cards is up, the drum behind it stands still.
  const SettingsPanelParts settingsParts = SetUpSettingsAndLanguages(canvas, so);
  // The gear goes to the bottom right corner, the same distance in: the drum of names fills the left side.
  if (settingsParts.button) {
    sb::RectTransform* g = Rect(settingsParts.button);
    const Vector2 at = g->anchoredPosition();
    g->anchorMin = {1 - g->anchorMin.x, g->anchorMin.y};
    g->anchorMax = {1 - g->anchorMax.x, g->anchorMax.y};
    g->pivot = {1 - g->pivot.x, g->pivot.y};
    g->SetAnchoredPosition({-at.x, at.y});
  }
  control->blockingPanels = {sb::GameObjectRef(nameVeil), sb::GameObjectRef(options)};
  // Quitting, on every desktop; a phone's game is left the phone's own way.
  const float quitSize = H * kQuitButton;
  auto* quitter = so->AddComponent<ShutDownButton>();
  GameObject* quit = IconRoundButton("QuitButton", canvas, art::CrossIconSprite(art::PictureSizeFor(quitSize)), kQuitColour,
                                 quitSize, 0.22f, [q = sb::Handle<ShutDownButton>(quitter)] {
                                   if (q) q->ShutDownApplication();
                                 });
  Place(quit, {1, 1}, {1, 1}, {-H * kQuitInset, -H * kQuitInset}, {quitSize, quitSize});
  quitter->activateItems = {sb::GameObjectRef(quit)};
  // The adults' buttons beside the gear: the progress graph and practice.
  BuildGraphAndPractice(canvas, so, settingsParts.button, titleArea);
  if (auto* graph = so->GetComponent<DrawGraph>()) graph->hideWhenOn.emplace_back(quit);  // its corner is the graph's
  if (settingsParts.panel) control->blockingPanels.emplace_back(settingsParts.panel);
  // The grown-ups' feedback form (its button the settings show or hide) and, on some starts, the review prompt.
  const FeedbackParts feedbackParts = SetUpFeedback(canvas, so, so->GetComponent<GameSettings>(), texts);
  for (sb::GameObject* p : feedbackParts.blockingPanels) control->blockingPanels.emplace_back(p);
  for (sb::GameObject* c : canvas->transform().children())
    if (c->name == "LanguageChoice") control->blockingPanels.emplace_back(c);
}

}  // namespace scenes
