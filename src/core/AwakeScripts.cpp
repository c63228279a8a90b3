#include "core/AwakeScripts.hpp"

#include <algorithm>
#include <string_view>

#include "camera/ComputerCamera.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "core/CreateGrid.hpp"
#include "core/CustomModeHandler.hpp"
#include "core/Data.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "core/ReadTextFile.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/GridSizeButtons.hpp"
#include "editor/ToggleBehaviour.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

namespace {

constexpr int kPlayerSelectScene = 0;
constexpr float kOpeningStarsSeconds = 2.0f;

// The platforms played with a mouse: the desktop players and editor builds, and the Windows store players for
// x86 and x64. Linux desktops are desktops too. A desktop told to behave as a phone (--touch) uses the touch
// camera.
bool PlaysWithMouse() {
  using P = sb::RuntimePlatform;
  if (sb::Input::mouseActsAsTouch()) return false;
  switch (sb::Application::platform()) {
    case P::LinuxPlayer:
    case P::LinuxEditor:
    case P::WindowsPlayer:
    case P::WindowsEditor:
    case P::OSXPlayer:
    case P::OSXEditor:
    case P::WSAPlayerX86:
    case P::WSAPlayerX64:
      return true;
    default:
      return false;
  }
}

template <class T>
T* On(sb::GameObject* obj) {
  return obj ? obj->GetComponent<T>() : nullptr;
}

}  // namespace

void AwakeScripts::Awake() { StartUp(); }

void AwakeScripts::StartUp() {
  // 1. Frame pacing.
  sb::QualitySettings::SetVSyncCount(0);
  sb::Application::SetTargetFrameRate(Data::framerate);

  // 2. The holders of the building model and of the target model, at the world origin.
  sb::Transform* under = modelingParent ? &modelingParent->transform() : nullptr;
  sb::GameObject* model = sb::GameObject::Create("Model", under);
  model->tag = "Model";
  model->transform().SetPosition({0, 0, 0});
  Data::model = model;
  sb::GameObject* info = sb::GameObject::Create("InfoItems", under);
  info->tag = "InfoItems";
  info->transform().SetPosition({0, 0, 0});
  Data::infoModel = info;

  // 3. The shared state, the sounds and the settings.
  if (auto* data = GetComponent<Data>()) data->FindReferences();
  if (auto* s = GetComponent<Sounds_Basic>()) s->GetRefs();
  Data::ZeroVariables();
  // The camera's layer belongs to this level too: it starts at the freshly reset current layer.
  if (auto* layers = GetComponent<LayerChangeFunctions>()) layers->previousCameraHeight = Data::currentLayer;
  if (auto* settings = GetComponent<GameSettings>()) {
    settings->GetSettings();
    settings->ApplySettings();
  }
  mainCamera = Data::mainCamera;
  cameraAnchor = Data::cameraAnchor;

  // 4. The editor without a player, or the player's record.
  PlayerInfo* pI = Data::pI.get();
  if (!Data::gameManager || !pI) {
    Data::editorMode = true;
    if (auto* toggles = GetComponent<ToggleBehaviour>()) toggles->SetToggles(Data::toggleOn);
  } else {
    try {
      pI->LoadData();
    } catch (const std::exception& e) {
      // Only a refused player name gets here (a damaged skill file is set aside by LoadData).
      sb::Debug::LogWarning(std::string("Could not load the player's record: ") + e.what());
      sb::SceneManager::LoadScene(kPlayerSelectScene);
      return;
    }
    const int wins = pI->PlayerData[0][2] + pI->PlayerData[1][2] + pI->PlayerData[2][2];
    auto* path = GetComponent<PlayPathUI>();
    const int lap = Data::levelsPerWorld * (path ? static_cast<int>(path->planets.size()) : 0);
    pI->gamePlayCycle = lap == 0 ? 0 : wins / lap;
  }

  // 5. The player's block style on the templates before any block is made.
  if (auto* shop = GetComponent<ShopBehaviour>()) shop->ApplyShop(true);

  // 6. The level. A level that cannot be read sends the player back, and nothing more is built from it.
  if (!Data::editorMode) {
    auto* reader = GetComponent<ReadTextFile>();
    if (!reader || !reader->fileReader()) return;
  }

  // 7.-10.
  if (auto* panel = GetComponent<VictoryPanelBehaviour>()) panel->ShowStarCollection();
  auto* createGrid = GetComponent<CreateGrid>();
  if (createGrid) createGrid->CreatePieceParents();
  if (!Data::editorMode)
    if (auto* grid = GetComponent<SetGridMembers>()) grid->SetLayerMembers();
  Data::layerMemberArray(0);

  // 11.
  CameraControls();

  // 12. The grid and the target for the exercise type.
  if (Data::editorMode) {
    if (createGrid) createGrid->MakeGrid(true);
  } else if (pI->gameMode == 2) {
    gameMode_RemovePieces(createGrid);
  } else if (pI->gameMode == 1) {
    gameMode_Symmetry(createGrid);
  } else if (pI->gameMode == 0) {
    gameMode_CopyModel(createGrid);
  }

  // 13. Deconstruction: the empty layer containers left from step 8 go.
  if (Data::removePiecesMode && Data::model) {
    std::vector<sb::GameObject*> empty;
    for (sb::GameObject* child : Data::model->transform().children())
      if (!child->IsDestroyed() && std::string_view(child->name).starts_with("Pieces") &&
          child->transform().childCount() == 0)
        empty.push_back(child);
    for (sb::GameObject* child : empty) sb::Destroy(child);
  }

  // 14.-16.
  if (!Data::editorMode)
    if (auto* h = Data::hints.get()) h->SkillHandler(true);
  OpeningStars();
  TurnInfoModel();
  if (!Data::editorMode && pI->customMode)
    if (auto* custom = GetComponent<CustomModeHandler>()) custom->Procedure();
}

void AwakeScripts::CameraControls() {
  const float centreX = Data::gridX / 2.0f - 0.5f;
  const float centreZ = Data::gridZ / 2.0f - 0.5f;
  // Turning "Model" turns the grid about its centre.
  if (Data::model) Data::model->transform().SetPosition({centreX, 0, centreZ});

  sb::GameObject* cam = Data::mainCamera.get();
  Data::computerCamera = On<ComputerCamera>(cam);
  if (PlaysWithMouse()) {
    if (Data::computerCamera) Data::computerCamera->SetEnabled(true);
    if (sb::Application::isEditor() && nextLevelButton) nextLevelButton->SetActive(true);
  } else {
    if (Data::computerCamera) Data::computerCamera->SetEnabled(false);
    if (auto* touch = On<TouchScreenCamera>(cam)) touch->SetEnabled(true);
  }

  // The editor's controls never show in a level.
  if (!Data::editorMode) {
    if (editorCanvas) editorCanvas->SetActive(false);
    if (auto* sizes = GetComponent<GridSizeButtons>()) sizes->SetEnabled(false);
  }

  sb::GameObject* anchor = Data::cameraAnchor.get();
  if (anchor) anchor->transform().SetPosition({centreX, 1, centreZ});
  cameraHeight = static_cast<float>(std::max(Data::gridX, Data::gridZ) + 5);
  if (!cam) return;
  sb::Transform& t = cam->transform();
  const int mode = Data::pI ? Data::pI->gameMode : 0;
  const float modelY = static_cast<float>(Data::modelY);
  if (Data::editorMode) {
    t.SetPosition({static_cast<float>(Data::gridX / 2), cameraHeight, -1});
  } else if (mode == 0) {
    t.SetPosition({0, cameraHeight + modelY - 1, -1.5f});
    t.Rotate(sb::Vector3{5, 0, 0}, sb::Transform::Space::Self);
    if (Data::gridZ <= 1) t.SetPosition(t.position() + sb::Vector3{0, 0, -1});
  } else if (mode == 1) {
    t.SetPosition({-0.5f, cameraHeight + modelY, -2.5f});
    if (anchor) {
      sb::Vector3 a = anchor->transform().position();
      anchor->transform().SetPosition({-0.5f, a.y, a.z});
    }
    if (Data::gridZ <= 1) t.SetPosition(t.position() + sb::Vector3{0, 0, -1});
    if (Data::gridZ == 2 && Data::gridX > 3) t.SetPosition(t.position() + sb::Vector3{0, -1, -1});
  } else if (mode == 2) {
    t.SetPosition({0, cameraHeight + modelY, -2.5f});
    if (anchor) t.RotateAround(anchor->transform().position(), anchor->transform().right(), -5);
  }
  if (auto* touch = On<TouchScreenCamera>(cam)) touch->ZoomIntoModel();
}

void AwakeScripts::OpeningStars() {
  if (!starSystem) return;
  const sb::Vector3 at{Data::gridX / 2.0f - 0.5f, 1, Data::gridZ / 2.0f - 0.5f};
  sb::GameObject* stars = sb::Instantiate(starSystem.get(), at, sb::Quat::Identity());
  if (Data::mainCamera) stars->transform().LookAt(Data::mainCamera->transform());
  sb::Destroy(stars, kOpeningStarsSeconds);
}
