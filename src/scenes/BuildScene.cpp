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
#include "presentation/Sounds_Basic.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/SaveHistory.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/Animation_LevelComplete.hpp"
#include "scoring/Animations.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/FailPanelBehaviour.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryCheck.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

namespace scenes {

namespace {

// The camera's own look before the start-up places it: looking down at the grid at about the angle the
// start-up's placement keeps (it only moves the camera and tilts it a little).
constexpr float kCameraPitch = 55;  // degrees down from the horizon
constexpr float kCameraFieldOfView = 60;

}  // namespace

// The building scene. Its controller object "ScriptObject" carries every component of the building logic;
// the start-up (AwakeScripts) runs when the scene's objects wake up.
void BuildBuildScene() {
  using sb::GameObject;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<sb::Camera>();
  camera->fieldOfView = kCameraFieldOfView;
  cam->transform().SetEulerAngles({kCameraPitch, 0, 0});
  cam->AddComponent<TouchScreenCamera>();
  cam->AddComponent<ComputerCamera>();
  GameObject* anchor = GameObject::Create("CameraAnchor");

  GameObject* ui = GameObject::Create("UICanvas");
  ui->tag = "UICanvas";
  ui->AddComponent<sb::Canvas>();
  GameObject* canvas3D = GameObject::Create("Canvas3D");
  canvas3D->AddComponent<sb::Canvas>()->renderMode = sb::Canvas::RenderMode::PixelSpace3D;
  GameObject* editorCanvas = GameObject::Create("EditorCanvas");
  editorCanvas->tag = "Canvas";
  editorCanvas->AddComponent<sb::Canvas>();

  GameObject* pieceHolder = GameObject::Create("PieceHolder");
  pieceHolder->AddComponent<PiecesList>();
  GameObject* modelingParent = GameObject::Create("modelingParent");

  GameObject* so = GameObject::Create("ScriptObject");
  so->tag = "ScriptObject";
  auto* awake = so->AddComponent<AwakeScripts>();
  auto* data = so->AddComponent<Data>();
  so->AddComponent<ReadTextFile>();
  so->AddComponent<SetGridMembers>();
  so->AddComponent<CreateGrid>();
  so->AddComponent<InstantiateModelFromText>();
  so->AddComponent<ObjectPlacer>();
  so->AddComponent<ObjectRemover>();
  so->AddComponent<LayerChangeFunctions>();
  so->AddComponent<GotoUpperLayer>();
  so->AddComponent<GotoLowerLayer>();
  so->AddComponent<VictoryCheck>();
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
  so->AddComponent<CustomModeHandler>();
  so->AddComponent<Animation_LevelComplete>();
  so->AddComponent<Animations>();
  so->AddComponent<Sounds_Basic>();
  so->AddComponent<Effects>();
  so->AddComponent<HintSystem>();
  so->AddComponent<GameSettings>();
  so->AddComponent<ShopBehaviour>();
  so->AddComponent<PlayPathUI>();

  data->MainCamera = cam;
  data->UICanvas = ui;
  data->Canvas3D = canvas3D;
  data->ScriptObject = so;
  data->CameraAnchor = anchor;
  data->PieceHolder = pieceHolder;
  data->EditorCanvas = editorCanvas;
  awake->modelingParent = modelingParent;
  awake->editorCanvas = editorCanvas;
}

}  // namespace scenes
