/*
 * Builds the practice panel and runs it: the player picks an exercise, a level and a look for the
 * blocks, and play starts the build scene. BuildExercisePanel creates the objects and wires their
 * buttons to two behaviours on the same host object, one for the exercise and one for the look.
 * Both share the player record behind Ref::pI: look changes are written there at once, while the
 * exercise and level stay in the panel's behaviour until Play copies them over. Play empties the
 * practice profile's folder, resets and saves the record, then loads the scene.
 */
#include "playerselect/ExercisePanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/BlockStyles.hpp"
#include "art/Icons.hpp"
#include "art/PickerArt.hpp"
#include "graph/GraphArt.hpp"
#include "platform/Log.hpp"
#include "playerselect/FindPlayers.hpp"
#include "playerselect/PickerWidgets.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/LoadingIndicator.hpp"
#include "playerselect/Ref.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopCatalogue.hpp"

namespace {

using sb::Color;
using sb::GameObject;
using sb::Vector2;

constexpr int kBuildScene = 1;
const Color kChosen{0.49803922f, 1, 0.20784314f, 1};
const Color kOther{0, 0.5411765f, 1, 1};
const Color kCard{0.15f, 0.22f, 0.52f, 0.98f};
const Color kText{1.0f, 0.99f, 0.95f, 1};
const Color kHeading{1.0f, 0.95f, 0.70f, 1};

GameObject* El(const std::string& name, GameObject* parent) { return sb::CreateUiObject(name, parent); }
sb::RectTransform* Rt(GameObject* o) { return o->GetComponent<sb::RectTransform>(); }

sb::Text* AddText(GameObject* o, int px, Color c, sb::TextAnchor a = sb::TextAnchor::MiddleCenter) {
  auto* t = o->AddComponent<sb::Text>();
  t->fontSize = px;
  t->color = c;
  t->alignment = a;
  t->bold = true;
  t->wrap = true;
  return t;
}

// Button listeners keep a reference to the host object and look the behaviour up at each press. An
// empty reference gives null, and the press then does nothing.
GameModePanelBehaviour* Panel(const sb::GameObjectRef& so) {
  return so ? so->GetComponent<GameModePanelBehaviour>() : nullptr;
}


}  // namespace

void GameModePanelBehaviour::Start() {
  // Going through the button's handler brings colours, difficulty and level text into step at
  // once. It also puts the difficulty back to 0 and plays the select sound.
  PressGameModeButton(chosenGameMode);
}

// Turns the six modes into three types and a rank counted from 0. Modes 0 to 2 take the difficulty
// as ranks 0 to 3; modes 3 to 5 are the same types again at ranks 4 and 5. Mode 4 with difficulty
// 1 gives type 1 and rank 5, shown as level 6. The clamps work on copies, so the fields keep their
// values.
void GameModePanelBehaviour::Chosen(int& type, int& rank) const {
  int g = std::clamp(chosenGameMode, 0, 5);
  int d = chosenDifficulty;
  if (g > 2) {
    d = std::clamp(d, 0, 1) + 4;
    g -= 3;
  } else {
    d = std::clamp(d, 0, 3);
  }
  type = g;
  rank = d;
}

void GameModePanelBehaviour::ShowLevel() {
  int type = 0, rank = 0;
  Chosen(type, rank);
  if (levelText)
    if (auto* t = levelText->GetComponent<sb::Text>()) {
      std::string s = lang::Text("practice.level");
      // Only the first {n} is replaced, and a text without one is shown unchanged.
      const size_t at = s.find("{n}");
      if (at != std::string::npos) s.replace(at, 3, std::to_string(rank + 1));
      t->text = s;
    }
}

void GameModePanelBehaviour::PressGameModeButton(int gameMode) {
  Ref::PlaySelect();
  chosenGameMode = std::clamp(gameMode, 0, 5);
  // The two rows allow different ranges, 0 to 3 and 0 to 1 in Chosen, so a difficulty from one
  // mode is not carried into another.
  chosenDifficulty = 0;
  for (size_t i = 0; i < gameModeButton.size(); ++i) {
    if (!gameModeButton[i]) continue;
    const Color c = static_cast<int>(i) == chosenGameMode ? kChosen : kOther;
    if (auto* b = gameModeButton[i]->GetComponent<sb::Button>()) {
      // The button's state colours are changed along with the image below, so both agree on which
      // mode is chosen.
      b->colors.normalColor = c;
      b->colors.highlightedColor = c;
    }
    if (auto* img = gameModeButton[i]->GetComponent<sb::Image>()) img->color = c;
  }
  ShowLevel();
}

void GameModePanelBehaviour::ChangeDifficulty(int by) {
  // Stops at either end instead of wrapping: one step down from 0 stays at 0.
  chosenDifficulty = std::clamp(chosenDifficulty + by, 0, MaxDifficulty());
  UpdateSliderValues();
}

void GameModePanelBehaviour::UpdateSliderValues() {
  Ref::PlaySelect();
  chosenDifficulty = std::clamp(chosenDifficulty, 0, MaxDifficulty());
  // Limits from 0 to 10 are kept and everything else becomes 0: 7 stays 7, while 11 and -3 both
  // give 0.
  chosenTimeLimit = chosenTimeLimit > 10 ? 0 : std::max(0, chosenTimeLimit);
  ShowLevel();
}

// Prepares the practice profile on disk and points the record at it. The name is set only once the
// folder has been made, so on failure the record keeps the name it had and Play gives up before
// clearing anything in it.
bool GameModePanelBehaviour::CreateCustomPlayer() {
  PlayerInfo* info = Ref::pI.get();
  if (!info) return false;
  try {
    // The whole directory under this name is deleted with its contents, so playerName must be a
    // name that belongs to practice alone and must not be empty.
    const std::string folder = sb::Path::Combine(sb::Application::persistentDataPath(), playerName);
    // The practice profile starts from nothing: whatever an earlier practice (or the graph, which reads every
    // player into the record's neighbours) left is gone.
    if (sb::Directory::Exists(folder)) sb::Directory::Delete(folder, true);
    sb::Directory::CreateDirectory(folder);
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string("Practice: the practice profile's folder could not be made: ") + e.what());
    return false;
  }
  info->playerName = playerName;
  return true;
}

void GameModePanelBehaviour::PressPlayButton() {
  // Play runs over several frames, and this keeps a second press from starting it again. The flag
  // is cleared only when the preparation fails, so that the player can try again; on success it
  // stays set while the scene loads.
  if (starting) return;
  StartRoutine(Play());
}

sb::Routine GameModePanelBehaviour::Play() {
  starting = true;
  Ref::PlaySelect();
  PlayerInfo* info = Ref::pI.get();
  // This has to succeed before the record is touched: it provides the folder and the player name
  // that are in place when CustomSave runs.
  if (!info || !CreateCustomPlayer()) {
    starting = false;
    co_return;
  }
  // A fresh record: nothing of the last player shown (the graph) or played travels into practice.
  for (auto& row : info->PlayerData) row.fill(0);
  for (auto& row : info->RankTimes) row.fill(0);
  info->Inventory.fill(0);
  info->Stars = info->loadStars = info->Combo = 0;
  // The look chosen on the panel stays (it is practice's own); anything out of the catalogue falls back to 0.
  for (int k = 0; k < 3; ++k)
    if (info->overRideShop[k] < 0 || info->overRideShop[k] >= PracticeModeShopOptions::StyleCount(k))
      info->overRideShop[k] = 0;
  // The rank stored is counted from 0, so the level shown as 6 goes into the record as 5.
  int type = 0, rank = 0;
  Chosen(type, rank);
  info->customMode = true;
  info->gameMode = type;
  info->rank = rank;
  info->sequence = true;
  info->gamePlay = true;
  info->timeLimit = static_cast<float>(chosenTimeLimit);
  info->easyLevel = true;
  try {
    info->CustomSave();
  } catch (const std::exception& e) {
    // A failed save does not stop practice, as the record in memory already holds the choices.
    sb::Debug::LogWarning(std::string("Practice: the practice record could not be written: ") + e.what());
  }
  if (sb::GameObject* li = Ref::loadingIndicator.get()) {
    // Moved behind its siblings in the list so that it is drawn over them, the open panel included
    // if they share a parent.
    li->transform().SetAsLastSibling();
    if (auto* indicator = li->GetComponent<LoadingIndicator>()) indicator->Show();
  }
  // The short wait lets frames go by in which the indicator can appear before the load begins.
  co_await sb::WaitForSeconds{0.2f};
  sb::SceneManager::LoadScene(kBuildScene);
}

void GameModePanelBehaviour::ToggleActivate() {
  Ref::PlaySelect();
  if (!panel) return;
  if (panel->activeSelf()) {
    ActivateButtons(true);
    panel->SetActive(false);
  } else {
    // The buttons outside the panel are hidden while it is open and come back when it closes.
    ActivateButtons(false);
    panel->transform().SetAsLastSibling();
    panel->SetActive(true);
    // The level and look texts are not registered with LanguagePlayerSelect, so a language change
    // made since the last opening reaches them here.
    ShowLevel();
    if (auto* look = GetComponent<PracticeModeShopOptions>()) look->Show();
  }
}

void GameModePanelBehaviour::ClosePanel() {
  Ref::PlaySelect();
  if (panel) panel->SetActive(false);
  ActivateButtons(true);
}

void GameModePanelBehaviour::ActivateButtons(bool activate) {
  const FindPlayers* f = Ref::findPlayers();
  // Hiding always applies, but the graph button comes back only when FindPlayers counts at least
  // one player. Otherwise it is left as it is.
  if (graphButton && (!activate || (f && f->playerCount > 0))) graphButton->SetActive(activate);
  if (settingsButton) settingsButton->SetActive(activate);
  if (practiceButton) practiceButton->SetActive(activate);
}

// The number of styles for colour (0), pattern (1) and surface (2). Lists of names count as at
// least 1 even when empty, so StyleCount - 1 stays a valid upper bound for the clamps that use it.
int PracticeModeShopOptions::StyleCount(int kind) {
  switch (kind) {
    case 0: return shop::kColourCount;
    case 1: return std::max<int>(1, static_cast<int>(art::BlockTextureNames().size()));
    case 2: return std::max<int>(1, static_cast<int>(art::SurfaceNames().size()));
    default: return 1;
  }
}

void PracticeModeShopOptions::PressArrowButton(int ID) {
  Ref::PlaySelect();
  PlayerInfo* info = Ref::pI.get();
  // The last two digits are the kind and the hundreds give the direction: 102 steps surface down,
  // 201 steps pattern up. Any other kind is ignored.
  const int k = ID % 100;
  if (!info || k < 0 || k > 2) return;
  // A reference into the player record, so the new style takes effect there without a separate
  // save step.
  int& v = info->overRideShop[static_cast<size_t>(k)];
  v = std::clamp(v + (ID < 200 ? -1 : 1), 0, StyleCount(k) - 1);
  Show();
}

void PracticeModeShopOptions::Show() {
  PlayerInfo* info = Ref::pI.get();
  static const char* kRoles[3] = {"practice.look.colour", "practice.look.pattern", "practice.look.surface"};
  for (size_t k = 0; k < normalFontSize.size() && k < 3; ++k) {
    // Clamped for display only; the record is not corrected here. Without a record, style 0 is
    // shown, which reads as number 1.
    const int v = info ? std::clamp(info->overRideShop[k], 0, StyleCount(static_cast<int>(k)) - 1) : 0;
    if (sb::Text* t = normalFontSize[k].get()) {
      std::string s = lang::Text(kRoles[k]);
      const size_t at = s.find("{n}");
      if (at != std::string::npos) s.replace(at, 3, std::to_string(v + 1));
      t->text = s;
    }
    if (k == 0 && swatch) swatch->color = shop::Colours()[static_cast<size_t>(v)];
  }
}

namespace scenes {

// Builds the opening button and the closed panel on the canvas and returns the button;
// ExercisePanelBody gives the panel. A null canvas or host gives null before anything is made.
// Each call adds new behaviours to the host.
GameObject* BuildExercisePanel(GameObject* canvas, GameObject* so, Color colour, float size) {
  if (!canvas || !so) return nullptr;
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
  sb::GameObjectRef soRef(so);
  auto* behaviour = so->AddComponent<GameModePanelBehaviour>();
  // Looked up once, so LanguagePlayerSelect must already be on the host. Without it the texts are
  // still filled in, but they do not follow a later language change.
  auto* texts = so->GetComponent<LanguagePlayerSelect>();
  // A text that follows the language when the scene's language changes.
  auto say = [texts](sb::Text* t, const std::string& role) {
    t->text = lang::Text(role);
    if (texts) texts->Add(role, t);
  };

  GameObject* button = IconRoundButton("CustomGameMode_Button", canvas,
                                   graph::art::PictureSprite(graph::art::Picture::Practice, art::PictureSizeFor(size)),
                                   colour, size, 0.2f, [soRef] {
                                     if (auto* p = Panel(soRef)) p->ToggleActivate();
                                   });

  // The panel: a card over a veil, so nothing behind it takes a press.
  GameObject* veil = El("PracticePanel", canvas);
  Rt(veil)->Stretch();
  auto* vi = veil->AddComponent<sb::Image>();
  vi->color = {0.02f, 0.03f, 0.12f, 0.6f};
  GameObject* card = El("PracticeCard", veil);
  // The width is held by whichever is tighter, screen width or height. At 1920 by 1080 that is 0.7
  // W, about 1344; at 2560 by 1080 it is 1.3 H, about 1404.
  const float cw = std::floor(std::min(0.7f * W, 1.3f * H)), ch = std::floor(0.84f * H);
  Rt(card)->sizeDelta = {cw, ch};
  auto* ci = card->AddComponent<sb::Image>();
  ci->color = kCard;
  ci->cornerRadius = H * 0.05f;
  GameObject* heading = El("PracticeHeading", card);
  Rt(heading)->Stretch({0, 0}, {0, -H * 0.02f}, {0.05f, 0.86f}, {0.95f, 1});
  say(AddText(heading, static_cast<int>(H / 12), kHeading), "practice.title");

  // Two rows of three exercise buttons: levels 1 to 4 above, 5 and 6 below.
  const float pic = std::floor(H * 0.13f);
  for (int row = 0; row < 2; ++row) {
    // Heights are fractions of the card measured from its lower edge, because the elements below
    // are anchored at its corner {0, 0}.
    const float y = ch * (row == 0 ? 0.68f : 0.485f);
    GameObject* rowLabel = El(row == 0 ? "PracticeRowLow" : "PracticeRowHigh", card);
    Rt(rowLabel)->anchorMin = Rt(rowLabel)->anchorMax = {0, 0};
    Rt(rowLabel)->sizeDelta = {cw * 0.24f, pic};
    Rt(rowLabel)->SetAnchoredPosition({cw * 0.15f, y});
    say(AddText(rowLabel, static_cast<int>(H / 30), kText), row == 0 ? "practice.levels.low" : "practice.levels.high");
    for (int t = 0; t < 3; ++t) {
      // The same numbering Chosen takes apart: the third button of the lower row is 1 * 3 + 2 = 5,
      // which is type 2 at the higher levels.
      const int index = row * 3 + t;
      GameObject* b = El("GameModeButton" + std::to_string(index), card);
      Rt(b)->anchorMin = Rt(b)->anchorMax = {0, 0};
      Rt(b)->sizeDelta = {pic * 1.5f, pic};
      Rt(b)->SetAnchoredPosition({cw * (0.40f + 0.2f * static_cast<float>(t)), y});
      auto* face = b->AddComponent<sb::Image>();
      face->color = kOther;
      face->cornerRadius = pic * 0.2f;
      // The index is captured by value, since the loop is long over when a press arrives.
      b->AddComponent<sb::Button>()->onClick.AddListener([soRef, index] {
        if (auto* p = Panel(soRef)) p->PressGameModeButton(index);
      });
      GameObject* picture = El("Picture", b);
      Rt(picture)->Stretch({pic * 0.1f, pic * 0.1f}, {-pic * 0.1f, -pic * 0.1f});
      auto* img = picture->AddComponent<sb::Image>();
      img->sprite = graph::art::TypeSprite(t, art::PictureSizeFor(pic));
      img->preserveAspect = true;
      // The picture lies over the button's face and must let presses through to it.
      img->raycastTarget = false;
      // Position in this list is the mode number, which PressGameModeButton relies on when
      // colouring, so the buttons must be added in index order.
      behaviour->gameModeButton.emplace_back(b);
      // Both rows show the same three types column by column, so the names stand only above the
      // first.
      if (row == 0) {
        GameObject* name = El("TypeName" + std::to_string(t), card);
        Rt(name)->anchorMin = Rt(name)->anchorMax = {0, 0};
        Rt(name)->sizeDelta = {cw * 0.2f, H * 0.05f};
        Rt(name)->SetAnchoredPosition({cw * (0.40f + 0.2f * static_cast<float>(t)), y + pic * 0.5f + H * 0.035f});
        static const char* kTypeRoles[3] = {"graph.type.building", "graph.type.symmetry", "graph.type.deconstruction"};
        say(AddText(name, static_cast<int>(H / 32), kText), kTypeRoles[t]);
      }
    }
  }

  // The difficulty: the level with an arrow on either side.
  const float arrow = std::floor(H * 0.1f);
  const float ly = ch * 0.31f;
  GameObject* down = IconRoundButton("PracticeLevelDown", card, art::IconSprite(art::Icon::ArrowDown, art::PictureSizeFor(arrow)),
                                 kOther, arrow, 0.2f, [soRef] {
                                   if (auto* p = Panel(soRef)) p->ChangeDifficulty(-1);
                                 });
  Rt(down)->anchorMin = Rt(down)->anchorMax = {0, 0};
  Rt(down)->SetAnchoredPosition({cw * 0.2f, ly});
  GameObject* level = El("PracticeLevelText", card);
  Rt(level)->anchorMin = Rt(level)->anchorMax = {0, 0};
  Rt(level)->sizeDelta = {cw * 0.22f, arrow};
  Rt(level)->SetAnchoredPosition({cw * 0.36f, ly});
  // Left without words here; ShowLevel writes them when the behaviour starts and at each opening.
  AddText(level, static_cast<int>(H / 20), kHeading);
  GameObject* up = IconRoundButton("PracticeLevelUp", card, art::IconSprite(art::Icon::ArrowUp, art::PictureSizeFor(arrow)),
                               kOther, arrow, 0.2f, [soRef] {
                                 if (auto* p = Panel(soRef)) p->ChangeDifficulty(1);
                               });
  Rt(up)->anchorMin = Rt(up)->anchorMax = {0, 0};
  Rt(up)->SetAnchoredPosition({cw * 0.52f, ly});
  const float play = std::floor(H * 0.14f);
  GameObject* playButton = IconRoundButton("PracticePlayButton", card,
                                       graph::art::PictureSprite(graph::art::Picture::Practice, art::PictureSizeFor(play)),
                                       kChosen, play, 0.2f, [soRef] {
                                         if (auto* p = Panel(soRef)) p->PressPlayButton();
                                       });
  Rt(playButton)->anchorMin = Rt(playButton)->anchorMax = {0, 0};
  Rt(playButton)->SetAnchoredPosition({cw * 0.80f, ly});
  GameObject* close = IconRoundButton("PracticeCloseButton", card, art::CrossIconSprite(art::PictureSizeFor(arrow)),
                                  {1.0f, 0.62f, 0.28f, 1}, arrow, 0.2f, [soRef] {
                                    if (auto* p = Panel(soRef)) p->ClosePanel();
                                  });
  Rt(close)->anchorMin = Rt(close)->anchorMax = {1, 1};
  Rt(close)->SetAnchoredPosition({-arrow * 0.75f, -arrow * 0.75f});
  // The look of the blocks in practice: colour, pattern, surface, each between two arrows.
  auto* look = so->AddComponent<PracticeModeShopOptions>();
  const float small = std::floor(H * 0.075f);
  for (int k = 0; k < 3; ++k) {
    // The three groups are centred at 0.2, 0.5 and 0.8 of the card's width, with arrows 0.095 to
    // each side: the middle pair sits at 0.405 and 0.595.
    const float cx = cw * (0.2f + 0.3f * static_cast<float>(k)), cy = ch * 0.11f;
    for (int dir = 0; dir < 2; ++dir) {
      // Encodes direction and kind for PressArrowButton, so the two must change together.
      const int id = (dir == 0 ? 100 : 200) + k;
      GameObject* b = IconRoundButton(std::string(dir == 0 ? "PracticeLookDown" : "PracticeLookUp") + std::to_string(k), card,
                                  art::IconSprite(art::Icon::ArrowUp, art::PictureSizeFor(small)), kOther, small, 0.2f,
                                  [soRef, id] {
                                    if (auto* o = soRef ? soRef->GetComponent<PracticeModeShopOptions>() : nullptr)
                                      o->PressArrowButton(id);
                                  });
      Rt(b)->anchorMin = Rt(b)->anchorMax = {0, 0};
      Rt(b)->SetAnchoredPosition({cx + (dir == 0 ? -1.0f : 1.0f) * cw * 0.095f, cy});
      // One upright arrow picture serves both sides, given a quarter turn in opposite directions.
      // The button's first child is taken to be its icon.
      if (sb::Transform* icon = b->transform().GetChild(0)) icon->SetLocalEulerAngles({0, 0, dir == 0 ? 90.0f : -90.0f});
    }
    GameObject* value = El("PracticeLookText" + std::to_string(k), card);
    Rt(value)->anchorMin = Rt(value)->anchorMax = {0, 0};
    Rt(value)->sizeDelta = {cw * 0.14f, small};
    Rt(value)->SetAnchoredPosition({cx, cy});
    // Added in order of kind, because Show uses the position in this list as the kind.
    look->normalFontSize.emplace_back(AddText(value, static_cast<int>(H / 38), kText));
    if (k == 0) {
      GameObject* sw = El("PracticeLookSwatch", card);
      Rt(sw)->anchorMin = Rt(sw)->anchorMax = {0, 0};
      Rt(sw)->sizeDelta = {cw * 0.12f, H * 0.012f};
      Rt(sw)->SetAnchoredPosition({cx, cy - small * 0.55f});
      auto* si = sw->AddComponent<sb::Image>();
      si->cornerRadius = H * 0.006f;
      si->raycastTarget = false;
      look->swatch = si;
    }
  }
  // Runs once all three texts and the swatch are in place, as Show fills only what it finds.
  look->Show();
  veil->SetActive(false);

  // The mode buttons and the level text must be set by the time Start runs, because it colours the
  // buttons and writes the level, passing over missing ones.
  behaviour->panel = veil;
  behaviour->label = heading;
  behaviour->levelText = level;
  behaviour->practiceButton = button;
  // Only direct children of the canvas are searched, so the settings button must have been created
  // there already. If there is none, ActivateButtons skips it.
  for (GameObject* c : canvas->transform().children())
    if (c->name == "SettingsButton") behaviour->settingsButton = c;
  return button;
}

GameObject* ExercisePanelBody(GameObject* so) {
  auto* p = so ? so->GetComponent<GameModePanelBehaviour>() : nullptr;
  // This is the full-screen veil that holds the card, the object switched on and off to open and
  // close the panel.
  return p && p->panel ? p->panel.get() : nullptr;
}

}  // namespace scenes
