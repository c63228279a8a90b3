#include "scenes/EditorScene.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Data.hpp"
#include "core/LevelFile.hpp"
#include "core/PiecesList.hpp"
#include "editor/AdjustGridSize.hpp"
#include "editor/ColorsList.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/EditorGrid.hpp"
#include "editor/EditorSession.hpp"
#include "editor/EditorTexts.hpp"
#include "editor/EditorView.hpp"
#include "editor/GridSizeButtons.hpp"
#include "editor/ToggleBehaviour.hpp"
#include "platform/Platform.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace scenes {

namespace {

using sb::Color;
using sb::GameObject;
using sb::Vector2;

constexpr int kPlayerSelectScene = 0;
constexpr int kBuildScene = 1;

// ---- scene values of the editor canvas (sizes are fractions of the screen height) ----

constexpr float kMargin = 0.03f;
constexpr float kFont = 0.036f;      // labels an adult reads at arm's length
constexpr float kSmallFont = 0.03f;  // the message line, which may hold a long path
// The exercise-type toggles: a row of pills at the top, in the colours the progress graph gives the types.
constexpr float kToggleWidth = 0.34f, kToggleHeight = 0.085f, kToggleGap = 0.02f;
// The longest type name ("Deconstrucción") is about seven font sizes wide: the words fit their pill.
constexpr float kToggleWordShare = 0.12f;
const Color kToggleOff{0.1f, 0.13f, 0.38f, 0.85f};
const Color kTypeColours[3] = {{0.93f, 0.36f, 0.36f, 1}, {0.3f, 0.75f, 0.35f, 1}, {0.3f, 0.5f, 0.98f, 1}};
// The grid size column on the right: the size, minus and plus, then the two sliders.
constexpr float kColumnWidth = 0.34f;
constexpr float kSizeButton = 0.085f;
constexpr float kSizeTextWidth = 0.15f;
constexpr float kPanelHeight = 0.56f;  // room for "15 × 15"
constexpr float kSliderHeight = 0.05f, kSliderHandle = 0.06f;
const Color kPanel{0.05f, 0.07f, 0.25f, 0.72f};
const Color kSizeColour{0.42f, 0.52f, 1.0f, 1};  // the blue of the layer buttons
const Color kTrack{1, 1, 1, 0.25f};
const Color kFill{0.55f, 0.8f, 1.0f, 1};
// Save and play at the bottom right, where the check button stands in a level: the most important presses.
constexpr float kSaveWidth = 0.34f, kSaveHeight = 0.12f, kPlayHeight = 0.09f;
constexpr float kSaveFont = 0.042f;  // "Guardar nivel", "Tallenna taso" fit with room at the rounded ends
const Color kSaveColour{0.3f, 0.8f, 0.38f, 1};
const Color kPlayColour{0.56f, 0.52f, 1.0f, 1};
// The palette block at the bottom left, and the colours a press on it cycles through.
constexpr float kPaletteBlock = 0.1f;
const std::vector<Color> kPaletteColours = {{0.5f, 0.73f, 1, 1},     {0.96f, 0.38f, 0.36f, 1},
                                            {1.0f, 0.8f, 0.26f, 1},  {0.42f, 0.84f, 0.44f, 1},
                                            {1.0f, 0.58f, 0.22f, 1}, {0.72f, 0.52f, 0.96f, 1}};
// The message line between the palette and the save button.
constexpr float kMessageHeight = 0.11f;
const Color kWhite{1, 1, 1, 1};

struct Layout {
  float W, H, m;
};

Layout Screen() {
  const float W = static_cast<float>(std::max(1, sb::Screen::width()));
  const float H = static_cast<float>(std::max(1, sb::Screen::height()));
  return {W, H, std::floor(kMargin * H)};
}

// An element anchored at a corner or edge point of its parent, `at` being its centre's offset from there.
GameObject* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 at, Vector2 size) {
  GameObject* o = sb::CreateUiObject(name, parent);
  auto* rt = o->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(at);
  return o;
}

sb::Image* Fill(GameObject* o, Color c, float radius) {
  auto* img = o->AddComponent<sb::Image>();
  img->color = c;
  img->cornerRadius = radius;
  return img;
}

sb::Text* Label(GameObject* parent, const std::string& name, int px,
                sb::TextAnchor align = sb::TextAnchor::MiddleCenter) {
  GameObject* o = sb::CreateUiObject(name, parent);
  o->GetComponent<sb::RectTransform>()->Stretch();
  auto* t = o->AddComponent<sb::Text>();
  t->fontSize = px;
  t->color = kWhite;
  t->bold = true;
  t->alignment = align;
  return t;
}

GameObject* PillButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 at, Vector2 size, Color c,
                       std::function<void()> onClick) {
  GameObject* b = Box(name, parent, anchor, at, size);
  Fill(b, c, std::floor(size.y * 0.5f));
  auto* button = b->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0.82f, 0.82f, 0.86f, 1};
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return b;
}

template <class T>
sb::Handle<T> HandleOn(GameObject* so) {
  return sb::Handle<T>(so->GetComponent<T>());
}

}  // namespace

void BuildEditorCanvas(const EditorSceneParts& p) {
  GameObject* canvas = p.editorCanvas;
  GameObject* so = p.scriptObject;
  if (!canvas || !so) return;
  const Layout L = Screen();
  const float H = L.H, m = L.m;
  const int font = static_cast<int>(kFont * H), small = static_cast<int>(kSmallFont * H);
  auto* view = so->AddComponent<EditorView>();
  auto texts = [&](sb::Text* t, const char* role) {
    t->text = editor::TextIn(role, 1);
    view->texts.emplace_back(sb::Handle<sb::Text>(t), role);
  };

  // The exercise-type toggles, in a row at the top between the left edge and the grid size column, made narrower
  // (and their words smaller) where the screen is narrow.
  auto toggles = HandleOn<ToggleBehaviour>(so);
  const float span = L.W - kColumnWidth * H - 3 * m;
  const float gap = kToggleGap * H;
  const float tw = std::min(kToggleWidth * H, (span - 2 * gap) / 3);
  const float th = kToggleHeight * H;
  const int toggleFont = static_cast<int>(std::min(kFont * H, kToggleWordShare * tw));
  // In the middle of the screen where the row fits beside the column on both sides, else in the room left of it.
  const float rowWidth = 3 * tw + 2 * gap;
  const float rowX = rowWidth <= L.W - 2 * (kColumnWidth * H + 2 * m) ? L.W / 2 : m + span / 2;
  GameObject* row = Box("TypeToggles", canvas, {0, 1}, {rowX, -m - th / 2}, {0, 0});
  auto* group = row->AddComponent<sb::ToggleGroup>();
  const char* names[3] = {"0_BuildingToggle", "1_SymmetryToggle", "2_DeconstructionToggle"};
  for (int type = 0; type < 3; ++type) {
    const float x = static_cast<float>(type - 1) * (tw + gap);
    GameObject* t = Box(names[type], row, {0.5f, 0.5f}, {x, 0}, {tw, th});
    Fill(t, kToggleOff, std::floor(th / 2));
    GameObject* on = sb::CreateUiObject("Checkmark", t);
    on->GetComponent<sb::RectTransform>()->Stretch();
    auto* onImage = Fill(on, kTypeColours[type], std::floor(th / 2));
    onImage->raycastTarget = false;
    texts(Label(t, "Label", toggleFont), ("editor.type." + std::to_string(type)).c_str());
    auto* toggle = t->AddComponent<sb::Toggle>();
    toggle->graphic.Reset(onImage);
    toggle->SetIsOnWithoutNotify(type == 0);
    toggle->SetGroup(group);
    toggle->onValueChanged.AddListener([toggles, type](bool isOn) {
      if (isOn && toggles) toggles->WhenToggled(type);
    });
  }
  if (toggles) toggles->toggleGroup = row;

  // The grid size column on the right: its title, then minus, the size and plus in a row.
  const float colX = -m - kColumnWidth * H / 2;
  const float y = -m;
  GameObject* panel =
      Box("GridPanel", canvas, {1, 1}, {colX, y - kPanelHeight * H / 2}, {kColumnWidth * H, kPanelHeight * H});
  Fill(panel, kPanel, std::floor(0.03f * H))->raycastTarget = false;
  GameObject* title = Box("GridTitle", canvas, {1, 1}, {colX, y - 0.045f * H}, {kColumnWidth * H, 0.06f * H});
  texts(Label(title, "Label", font), "editor.grid");
  const float rowY = y - 0.13f * H;
  GameObject* sizeText = Box("GridSizeText", canvas, {1, 1}, {colX, rowY}, {kSizeTextWidth * H, 0.07f * H});
  auto* st = sizeText->AddComponent<sb::Text>();
  st->fontSize = font;
  st->color = kWhite;
  st->bold = true;
  st->wrap = false;
  auto sizes = HandleOn<GridSizeButtons>(so);
  const Vector2 sizeButton{kSizeButton * H, kSizeButton * H};
  const float side = (kSizeTextWidth + kSizeButton) * H / 2;
  GameObject* minus =
      PillButton("GridMinusButton", canvas, {1, 1}, {colX - side, rowY}, sizeButton, kSizeColour, [sizes] {
        if (sizes) sizes->MinusButton();
      });
  Label(minus, "Label", static_cast<int>(0.06f * H))->text = "−";
  GameObject* plus =
      PillButton("GridPlusButton", canvas, {1, 1}, {colX + side, rowY}, sizeButton, kSizeColour, [sizes] {
        if (sizes) sizes->PlusButton();
      });
  Label(plus, "Label", static_cast<int>(0.06f * H))->text = "+";

  // The sliders, direct children of the canvas (the first press of the up button hides them by these names),
  // each with its label inside it so that it goes with it.
  auto adjust = HandleOn<AdjustGridSize>(so);
  for (int axis = 0; axis < 2; ++axis) {
    const float sy = y - (0.27f + 0.1f * axis) * H;
    GameObject* s = Box(axis == 0 ? "SliderX" : "SliderZ", canvas, {1, 1}, {colX, sy},
                        {kColumnWidth * H - 2 * m, kSliderHeight * H});
    Fill(s, kTrack, std::floor(kSliderHeight * H / 2));
    GameObject* fill = sb::CreateUiObject("Fill", s);
    fill->GetComponent<sb::RectTransform>()->Stretch();
    Fill(fill, kFill, std::floor(kSliderHeight * H / 2))->raycastTarget = false;
    // The slider stretches its handle over its own height: the size beyond that makes it a round knob.
    GameObject* handle = Box("Handle", s, {0, 0.5f}, {0, 0}, {kSliderHandle * H, (kSliderHandle - kSliderHeight) * H});
    Fill(handle, kWhite, std::floor(kSliderHandle * H / 2))->raycastTarget = false;
    GameObject* label = Box("Label", s, {0, 1}, {0, 0.025f * H}, {kColumnWidth * H, 0.04f * H});
    label->GetComponent<sb::RectTransform>()->pivot = {0, 0.5f};
    auto* lt = label->AddComponent<sb::Text>();
    lt->fontSize = small;
    lt->color = kWhite;
    lt->alignment = sb::TextAnchor::MiddleLeft;
    texts(lt, axis == 0 ? "editor.width" : "editor.depth");
    auto* slider = s->AddComponent<sb::Slider>();
    slider->fillRect.Reset(fill->GetComponent<sb::RectTransform>());
    slider->handleRect.Reset(handle->GetComponent<sb::RectTransform>());
    slider->SetWholeNumbers(true);
    slider->SetMinValue(1);
    slider->SetMaxValue(static_cast<float>(LevelFile::kMaxGridSide));
    slider->SetValueWithoutNotify(7);
    slider->onValueChanged.AddListener([adjust](float) {
      if (adjust) adjust->AdjustGrid();
    });
    if (adjust) (axis == 0 ? adjust->xSlider : adjust->zSlider) = s;
  }

  // What the model holds, at the foot of the column.
  GameObject* info = Box("EditorInfo", canvas, {1, 1}, {colX, y - 0.485f * H}, {kColumnWidth * H - 2 * m, 0.1f * H});
  auto* infoText = info->AddComponent<sb::Text>();
  infoText->fontSize = small;
  infoText->color = kWhite;
  infoText->bold = true;
  view->infoText.Reset(infoText);

  // Save, and play what was saved.
  auto writer = HandleOn<CreateTextFile>(so);
  const float bx = -m - kSaveWidth * H / 2;
  GameObject* save = PillButton("CreateTextFile_Button", canvas, {1, 0}, {bx, m + kSaveHeight * H / 2},
                                {kSaveWidth * H, kSaveHeight * H}, kSaveColour, [writer] {
                                  if (writer) writer->fileWriter();
                                });
  texts(Label(save, "Label", static_cast<int>(kSaveFont * H)), "editor.save");
  GameObject* play = PillButton("PlayModelButton", canvas, {1, 0}, {bx, 2 * m + kSaveHeight * H + kPlayHeight * H / 2},
                                {kSaveWidth * H, kPlayHeight * H}, kPlayColour, [writer] {
                                  if (!writer) return;
                                  if (writer->lastWrittenPath.empty()) {
                                    writer->Say(editor::Text("editor.savefirst"));
                                    return;
                                  }
                                  std::string error;
                                  if (!PlayMadeLevel(writer->lastWrittenPath, error))
                                    writer->Say(editor::Fill(editor::Text("editor.failed"), {error}));
                                });
  texts(Label(play, "Label", font), "editor.play");

  // The message line: what was saved where, or why not.
  const float left = m + kPaletteBlock * H * 1.6f + m;
  const float right = m + kSaveWidth * H + m;
  GameObject* msgPanel = sb::CreateUiObject("EditorMessagePanel", canvas);
  msgPanel->GetComponent<sb::RectTransform>()->Stretch({left, m}, {-right, 0}, {0, 0}, {1, 0});
  msgPanel->GetComponent<sb::RectTransform>()->SetOffsetMax({-right, m + kMessageHeight * H});
  Fill(msgPanel, kPanel, std::floor(0.02f * H))->raycastTarget = false;
  GameObject* msg = sb::CreateUiObject("EditorMessage", msgPanel);
  msg->GetComponent<sb::RectTransform>()->Stretch({m / 2, 0}, {-m / 2, 0});
  auto* mt = msg->AddComponent<sb::Text>();
  mt->fontSize = small;
  mt->color = kWhite;
  mt->wrap = true;
  texts(mt, "editor.hello");
  if (writer) writer->messageText.Reset(mt);

  // The palette: a block on the 3D canvas at the bottom left, and the press over it.
  if (p.canvas3D && p.pieceHolder) {
    const float block = kPaletteBlock * H;
    // An element of the 3D canvas, so that it stands at its place on the screen whatever the screen's size.
    GameObject* palette = Box("ColorPalette", p.canvas3D, {0, 0}, {m + block * 0.8f, m + block * 0.8f}, {block, block});
    palette->transform().SetLocalRotation(sb::Quat::Euler(-20, 35, 0));
    // The palette scales the block (made colorPickerSize big) to the size it shows at on this screen.
    const float pickerSize = ColorsList::PickerSizeFor(sb::Screen::width());
    const float k = pickerSize > 0 ? block / pickerSize : 1;
    palette->transform().SetLocalScale({k, k, k});
    auto* list = palette->AddComponent<PiecesList>();
    if (auto* holder = p.pieceHolder->GetComponent<PiecesList>()) list->Pieces = holder->Pieces;
    auto* colours = palette->AddComponent<ColorsList>();
    colours->Colors = kPaletteColours;
    auto paletteHandle = sb::Handle<ColorsList>(colours);
    PillButton("ColorPicker", canvas, {0, 0}, {m + block * 0.8f, m + block * 0.8f}, {block * 1.6f, block * 1.6f},
               {1, 1, 1, 0}, [paletteHandle] {
                 if (!paletteHandle || !paletteHandle->shownPiece) return;
                 if (auto* c = paletteHandle->shownPiece->GetComponent<ColorChangeObject_Script>()) c->OnMouseDown();
               });
    // Shown only in the editor (the block is made when it shows).
    palette->SetActive(false);
    view->showInEditor.emplace_back(palette);
  }

  for (GameObject* o : p.hideInEditor)
    if (o) view->hideInEditor.emplace_back(o);
}

bool PlayMadeLevel(const std::string& path, std::string& error) {
  std::vector<std::string> lines;
  try {
    if (!sb::File::Exists(path)) throw sb::IOError("there is no level file at " + path);
    lines = sb::File::ReadAllLines(path);
    LevelFile::Read(lines);  // the game's own reader must take it
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The exercise type from the first line, "GameMode:<type>"; copying when it says nothing the game plays.
  int type = 0;
  const std::string first = lines.empty() ? "" : lines[0];
  const std::string mark = LevelFile::kFirstLine;
  if (first.size() == mark.size() + 1 && first.compare(0, mark.size(), mark) == 0 && first.back() >= '0' &&
      first.back() <= '2')
    type = first.back() - '0';

  const std::string player = "_CustomPlayer";  // the practice profile, removed when the player choice opens again
  try {
    sb::Directory::CreateDirectory(sb::Path::Combine(sb::Application::persistentDataPath(), player));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  for (GameObject* old : GameObject::FindGameObjectsWithTag("GameManager")) sb::Destroy(old);
  GameObject* gm = GameObject::Create("GameManager");
  gm->tag = "GameManager";
  auto* info = gm->AddComponent<PlayerInfo>();
  gm->AddComponent<ChooseLevel>();
  gm->AddComponent<CreateAndReadData>();
  sb::DontDestroyOnLoad(gm);
  info->originalGameManager = true;
  info->playerName = player;
  info->customMode = true;
  info->gameMode = type;
  info->rank = 0;
  info->sequence = false;
  info->filePath = path;
  // Named by its folder too, so that a made "level1" is never taken for the game's first level (which teaches
  // the check button).
  info->levelName = "Models/" + sb::Path::GetFileName(path);
  info->replayLevel = true;
  sb::Debug::Log("Playing a made level: " + path);
  sb::SceneManager::LoadScene(kBuildScene);
  return true;
}

void StartEditor() {
  // Back from a made level, the player-selection scene's place leads to the editor again, with the level just
  // played on the grid: the practice profile and its record go, and the building scene starts without a player.
  sb::SceneManager::Register(kPlayerSelectScene, "PlayerSelect", [] {
    for (GameObject* gm : GameObject::FindGameObjectsWithTag("GameManager")) {
      auto* info = gm->GetComponent<PlayerInfo>();
      if (info && info->customMode && !info->filePath.empty()) {
        // The grid is made at the level's size; the editor then builds the model on it.
        try {
          const LevelFile::Header h = LevelFile::Read(sb::File::ReadAllLines(info->filePath)).header;
          Data::gridX = h.gridX;
          Data::gridZ = h.gridZ;
          EditorSession::Get().reopenPath = info->filePath;
        } catch (const std::exception& e) {
          sb::Debug::LogWarning(std::string("The level played cannot be opened in the editor again: ") + e.what());
        }
      }
      sb::Destroy(gm);
    }
    const std::string practice = sb::Path::Combine(sb::Application::persistentDataPath(), "_CustomPlayer");
    try {
      if (sb::Directory::Exists(practice)) sb::Directory::Delete(practice, true);
    } catch (const std::exception& e) {
      sb::Debug::LogWarning(std::string("Could not remove the practice profile: ") + e.what());
    }
    sb::SceneManager::LoadScene(kBuildScene);
  });
  sb::SceneManager::LoadScene(kBuildScene);
}

}  // namespace scenes
