#include "art/BlockStyles.hpp"
#include "camera/ComputerCamera.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "core/AwakeScripts.hpp"
#include "core/Clear_Button.hpp"
#include "core/CreateGrid.hpp"
#include "core/CustomModeHandler.hpp"
#include "core/Data.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/InstantiateModelFromText.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "core/ObjectPlacer.hpp"
#include "core/ObjectRemover.hpp"
#include "core/PiecesList.hpp"
#include "core/ReadTextFile.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/AdjustGridSize.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/GridSizeButtons.hpp"
#include "editor/ToggleBehaviour.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Platform.hpp"
#include "presentation/Effects.hpp"
#include "presentation/GraphicsScripts.hpp"
#include "presentation/ScaleWithScreen.hpp"
#include "presentation/EffectsLook.hpp"
#include "presentation/MusicScript.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/SaveHistory.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "scenes/BuildSceneLook.hpp"
#include "scenes/EditorScene.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/ShopScene.hpp"
#include "scoring/Animation_LevelComplete.hpp"
#include "scoring/Animations.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/FailPanelBehaviour.hpp"
#include "scoring/PreserveCheckButton.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryCheck.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

#if __has_include("scenes/BuildScenePanels.hpp")
#include "scenes/BuildScenePanels.hpp"
#define SB_HAS_SCENE_PANELS 1
#endif
#if __has_include("scoring/QuitModelingButton.hpp")
#include "scoring/QuitModelingButton.hpp"
#define SB_HAS_QUIT_BUTTON 1
#endif

#include <algorithm>

namespace scenes {

namespace {

// The camera's own look before the start-up places it: it moves the camera for the level and tilts it a
// little further (5 degrees in the copy exercise), so this pitch sets how steeply the child looks down on the
// grid. Steep enough to see every cell of a big grid, flat enough that the blocks read as cubes.
constexpr float kCameraPitch = 62;  // degrees down from the horizon
// The scene's own field of view; the opening zoom narrows it on screens wider than 4:3.
constexpr float kCameraFieldOfView = 60;
// The practice skip button counts a skipped level as one with many mistakes in the results log, so a skip
// never passes for a clean win in the level choice.
constexpr bool kSkipButtonMarksMistakes = true;

// The shop's style pictures, given to whatever the shop names its picture lists (its fields arrive with its
// own work; until then nothing is given).
template <class Shop>
void GiveStylePictures(Shop* shop) {
  if constexpr (requires { shop->textures = art::BlockTextures(); }) shop->textures = art::BlockTextures();
  if constexpr (requires { shop->normals = art::SurfaceNormalMaps(); }) shop->normals = art::SurfaceNormalMaps();
  if constexpr (requires { shop->normalTextures = art::SurfaceDetailTextures(); })
    shop->normalTextures = art::SurfaceDetailTextures();
  if constexpr (requires { shop->faceMaker = art::BlockFace; }) shop->faceMaker = art::BlockFace;
}

// The first object of this name under `root`, shown or hidden.
sb::GameObject* FindUnder(sb::GameObject* root, const char* name) {
  for (sb::GameObject* c : root->transform().children()) {
    if (c->IsDestroyed()) continue;
    if (c->name == name) return c;
    if (sb::GameObject* f = FindUnder(c, name)) return f;
  }
  return nullptr;
}

// The tutorial's check button, when the hint system names one.
template <class Hints>
void GiveCheckButton(Hints* hints, sb::GameObject* check) {
  if constexpr (requires { hints->CheckButton = check; }) hints->CheckButton = check;
}

}  // namespace

// The building scene. Its controller object "ScriptObject" carries every component of the building logic;
// the start-up (AwakeScripts) runs when the scene's objects wake up, after this has built and bound them.
void BuildBuildScene() {
  using sb::GameObject;

  // The main camera and its orbit anchor; the interface camera follows its field of view.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<sb::Camera>();
  camera->fieldOfView = kCameraFieldOfView;
  cam->transform().SetEulerAngles({kCameraPitch, 0, 0});
  [[maybe_unused]] auto* touchCamera = cam->AddComponent<TouchScreenCamera>();
  cam->AddComponent<ComputerCamera>();
#ifndef SB_HAS_SCENE_PANELS
  // Without the scene's panels (which bring the hint layer's camera and the tilt probe), stand-ins of both:
  // a camera that draws nothing but keeps the field of view the zoom gives it, and the probe.
  GameObject* uiCam = GameObject::Create("UICamera", &cam->transform());
  uiCam->AddComponent<sb::Camera>()->SetEnabled(false);
  touchCamera->UIcamera = uiCam;
  touchCamera->dummy = GameObject::Create("CameraProbe");
#endif
  GameObject* anchor = GameObject::Create("CameraAnchor");

  GameObject* sun = look::MakeSceneLight();
  look::MakeBackdrop(camera);

  GameObject* ui = GameObject::Create("UICanvas");
  ui->tag = "UICanvas";
  ui->AddComponent<sb::Canvas>();
  // Every element of the interface is sized by the layout height: when the screen changes shape, all grow or
  // shrink together (the corner buttons keep to their corner by themselves).
  auto* scaler = ui->AddComponent<ScaleWithScreen>();
  GameObject* canvas3D = GameObject::Create("Canvas3D");
  canvas3D->AddComponent<sb::Canvas>()->renderMode = sb::Canvas::RenderMode::PixelSpace3D;
  GameObject* editorCanvas = GameObject::Create("EditorCanvas");
  editorCanvas->tag = "Canvas";
  editorCanvas->AddComponent<sb::Canvas>();

  GameObject* pieceHolder = GameObject::Create("PieceHolder");
  pieceHolder->AddComponent<PiecesList>();
  const look::Templates templates = look::MakeTemplates(pieceHolder);
  GameObject* modelingParent = GameObject::Create("modelingParent");

  GameObject* so = GameObject::Create("ScriptObject");
  so->tag = "ScriptObject";
  auto* awake = so->AddComponent<AwakeScripts>();
  auto* data = so->AddComponent<Data>();
  so->AddComponent<ReadTextFile>();
  so->AddComponent<SetGridMembers>();
  auto* createGrid = so->AddComponent<CreateGrid>();
  auto* modelBuilder = so->AddComponent<InstantiateModelFromText>();
  so->AddComponent<ObjectPlacer>();
  so->AddComponent<ObjectRemover>();
  so->AddComponent<LayerChangeFunctions>();
  auto* layerUp = so->AddComponent<GotoUpperLayer>();
  auto* layerDown = so->AddComponent<GotoLowerLayer>();
  auto* victory = so->AddComponent<VictoryCheck>();
  so->AddComponent<VictoryPanelBehaviour>();
  so->AddComponent<FailPanelBehaviour>();
  so->AddComponent<ComboBehaviour>();
  so->AddComponent<UIScript>();
  so->AddComponent<CreateAndReadData>();
  so->AddComponent<SaveHistory>();
  so->AddComponent<CreateTextFile>();
  so->AddComponent<ToggleBehaviour>();
  so->AddComponent<GridSizeButtons>();
  so->AddComponent<AdjustGridSize>();
  auto* custom = so->AddComponent<CustomModeHandler>();
  so->AddComponent<Animation_LevelComplete>();
  so->AddComponent<Animations>();
  so->AddComponent<Sounds_Basic>();
  auto* effects = so->AddComponent<Effects>();
  auto* hints = so->AddComponent<HintSystem>();
  so->AddComponent<GameSettings>();
  auto* shop = so->AddComponent<ShopBehaviour>();
  so->AddComponent<PlayPathUI>();
#ifdef SB_HAS_QUIT_BUTTON
  so->AddComponent<QuitModelingButton>();
#endif

  data->MainCamera = cam;
  data->UICanvas = ui;
  data->Canvas3D = canvas3D;
  data->ScriptObject = so;
  data->CameraAnchor = anchor;
  data->PieceHolder = pieceHolder;
  data->EditorCanvas = editorCanvas;
  awake->modelingParent = modelingParent;
  awake->editorCanvas = editorCanvas;
  awake->separationLine = templates.separationLine;
  awake->dirSpot = templates.dirSpot;
  awake->starSystem = templates.starSystem;
  // The effects' beams, flash light and hint markers wait, hidden, with the other templates.
  sb::Transform* templateHolder = pieceHolder->transform().Find("Templates");
  effectslook::GiveTemplates(effects, templateHolder ? templateHolder->gameObject() : pieceHolder, templates.cell);
  // The grid's look: shown and hidden, grown in and shrunk away (the camera tutorial uses it).
  so->AddComponent<GraphicsScripts>()->gridMaterial = templates.tileMaterial;
  createGrid->gridParent = templates.gridParent;
  createGrid->pieceParent = templates.pieceParent;
  modelBuilder->layerParent = templates.layerParent;
  GiveStylePictures(shop);
  victory->sceneLight = sun;
  victory->modeling = modelingParent;

  // The buttons a pre-reader acts on: check, layer up, layer down, and the small clear button.
  look::ButtonHandlers handlers;
  handlers.check = [victory = sb::Handle<VictoryCheck>(victory)] {
    if (victory) victory->CheckButton();
  };
  handlers.layerUp = [up = sb::Handle<GotoUpperLayer>(layerUp)] {
    if (up) up->ButtonAddLayer();
  };
  handlers.layerDown = [down = sb::Handle<GotoLowerLayer>(layerDown)] {
    if (down) down->GoToLowerLayer();
  };
  auto* clear = so->AddComponent<Clear_Button>();
  handlers.clear = [clear = sb::Handle<Clear_Button>(clear)] {
    if (clear) clear->ClearItems();
  };
#ifndef SB_HAS_SCENE_PANELS
  // Without the scene's panels (which bring their own home button) the home button is made here.
  handlers.home = [] { sb::SceneManager::LoadScene(0); };
#endif
  const look::Buttons buttons = look::MakeButtons(ui, handlers);
  clear->button = buttons.clear;
  buttons.check->AddComponent<PreserveCheckButton>();  // square on every screen shape
  victory->checkButton = buttons.check;
  GiveCheckButton(hints, buttons.check);

  // The practice skip button, hidden until a practice level shows it.
  GameObject* skip = look::MakeSkipButton(ui, [victory = sb::Handle<VictoryCheck>(victory)] {
    if (victory) victory->JumpToNext(kSkipButtonMarksMistakes);
  });
  skip->SetActive(false);
  victory->nextLevelButton = skip;
  scaler->exclude.push_back(skip);  // the corner-button layout places it
  custom->nextLevelButton = skip;
  awake->nextLevelButton = skip;

  look::AddTargetPlate(so);

  // The music, for a game that starts in this scene; when the music already plays, this one gives way.
  MusicScript::CreateMusicObject();

#ifdef SB_HAS_SCENE_PANELS
  BuildScenePanels(ui, so, cam);
#endif
  BuildShopAndMedals(ui, canvas3D, so, templates.blockMaterial);

  // The level editor's canvas and controls (hidden by the start-up in a level).
  EditorSceneParts editor;
  editor.editorCanvas = editorCanvas;
  editor.canvas3D = canvas3D;
  editor.scriptObject = so;
  editor.pieceHolder = pieceHolder;
  editor.hideInEditor.push_back(buttons.check);
  for (const char* name : {"HomeButton", "ClearButton", "BalanceCounter", "AchievementsButton", "TrackOfComboRing", "ComboBanner", "TrackOfMistakesRing",
                           "MistakesBanner"})
    if (sb::Transform* t = ui->transform().Find(name)) editor.hideInEditor.push_back(t->gameObject());
  BuildEditorCanvas(editor);
  // The rings' dim tracks rest at half strength while the child builds and come up fully at the win.
  for (const char* name : {"TrackOfComboRing", "TrackOfMistakesRing"})
    if (GameObject* track = FindUnder(ui, name))
      if (auto* img = track->GetComponent<sb::Image>()) effects->fadeAtStart.push_back(img);
}

}  // namespace scenes
