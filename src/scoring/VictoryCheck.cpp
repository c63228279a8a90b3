#include "scoring/VictoryCheck.hpp"

#include <cmath>
#include <string_view>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"
#include "progress/SaveHistory.hpp"
#include "scoring/Animation_LevelComplete.hpp"
#include "scoring/Animations.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

namespace {

constexpr int kBuildScene = 1;
constexpr int kPlayerSelectScene = 0;
constexpr float kCheckLockSeconds = 0.75f;
constexpr int kSkippedMistakes = 100;  // marks a skipped level; only the exact maximum fails a level
constexpr float kHalfPi = sb::Mathf::PI / 2;


sb::GameObject* FirstChildStartingWith(sb::GameObject* parent, std::string_view prefix) {
  if (!parent) return nullptr;
  for (sb::GameObject* c : parent->transform().children())
    if (!c->IsDestroyed() && std::string_view(c->name).starts_with(prefix)) return c;
  return nullptr;
}

}  // namespace

int VictoryCheck::StarsFor(int mistakes) { return mistakes == 0 ? 3 : mistakes <= 3 ? 2 : 1; }

bool VictoryCheck::LevelFailed() {
  PlayerInfo* pI = Data::pI.get();
  if (!pI || pI->customMode || Data::editorMode) return false;
  return Data::Mistakes >= Data::maxMistakes;
}

void VictoryCheck::Start() { victoryBeha = GetComponent<VictoryPanelBehaviour>(); }

void VictoryCheck::CheckButton() {
  manualCheck = true;
  CheckVictory();
  manualCheck = false;
}

void VictoryCheck::CheckVictory() {
  if (Data::editorMode) return;
  // A failed level is over: no check can win it or cost another mistake (the first level's check-button
  // teaching may show the button again).
  if (LevelFailed()) return;

  // 1. Complete model.
  const bool complete = Data::modelMemberCount == Data::modelMemberCountText ||
                        (Data::removePiecesMode && Data::modelMemberCount < Data::modelMemberCountText);
  if (complete) {
    if (won || !manualCheck || skipDone_) return;
    if (!jumpCheck)
      if (auto* s = Data::sounds.get()) s->LevelComplete();
    if (checkButton) checkButton->SetActive(false);
    won = true;
    VictorySequence();
    return;
  }

  // 2. Complete layer: the work moves up one layer (not beyond the model, and only on layers the counters know).
  const int layer = Data::currentLayer;
  if (layer >= 1 && layer < Data::modelY && layer < static_cast<int>(Data::placedLayerMembers.size()) &&
      layer < static_cast<int>(Data::layerMemberCount.size()) &&
      Data::placedLayerMembers[layer] == Data::layerMemberCount[layer]) {
    Data::currentLayer += 1;
    if (Data::model)
      if (sb::Transform* done = Data::model->transform().Find("Pieces" + std::to_string(layer)))
        Data::pieceParent = done->gameObject();
    // The camera and the symmetry line come up with the work, as they do for the up button; otherwise they
    // stay behind, and a later press of the down button would raise them.
    if (auto* layers = GetComponent<LayerChangeFunctions>()) layers->FollowLayer();
    return;
  }

  // 3. Wrong check.
  if (manualCheck && !jumpCheck && !Data::levelComplete) {
    Data::mistakes += 1;
    if (auto* s = Data::sounds.get()) s->Failure(false);
    StartRoutine(LockCheckButton());
    if (sceneLight && sceneLight->GetComponent<sb::Light>()) {
      // A flash still running is ended first, so the light always returns to its own colour.
      if (flash_.running()) StopRoutine(flash_);
      if (lightKept_)
        if (auto* light = sceneLight->GetComponent<sb::Light>()) {
          light->color = lightColor_;
          light->intensity = lightIntensity_;
        }
      flash_ = StartRoutine(RedFlash());
    }
  }
}

void VictoryCheck::VictorySequence() {
  PlayerInfo* pI = Data::pI.get();
  // 1. The desktop editor build's skip button goes.
  if (sb::Application::isEditor())
    if (auto* b = FirstChildStartingWith(Data::canvas.get(), "NextLevelButton")) b->SetActive(false);
  // 2. No more placing or removing.
  Data::levelComplete = true;
  // 3. The combo ring goes out.
  if (auto* ring = FirstChildStartingWith(sb::GameObject::FindWithTag("UICanvas"), "Combo"))
    if (auto* image = ring->GetComponent<sb::Image>()) image->SetEnabled(false);
  // 4. Stars.
  stars = StarsFor(Data::Mistakes);
  if (pI) pI->Stars += stars;
  if (!victoryBeha) victoryBeha = GetComponent<VictoryPanelBehaviour>();
  if (auto* panel = victoryBeha.get()) panel->willGetStars = stars;
  // 5. The result, in this order.
  if (pI && pI->gamePlay && !jumpCheck) {
    pI->Save(true, Data::maxCombo);
    if (auto* log = GetComponent<CreateAndReadData>()) log->WriteDataFile(true);
    if (auto* history = GetComponent<SaveHistory>()) history->WriteHistoryFile();
  }
  // 6. The symmetry line goes.
  if (Data::symmetryMode && symmetryLine) StartRoutine(EraseSymmetryLine());
  // 7. The closing turn.
  if (jumpCheck) {
    if (auto* panel = victoryBeha.get()) panel->PrepareForCustomJump();
    return;
  }
  StartRoutine(Sink());
  StartRoutine(DelayPanel());
  StartRoutine(WidenCamera());
  StartRoutine(ClosingTurn());
}

sb::Routine VictoryCheck::EraseSymmetryLine() {
  const int frames = Data::Frames(15);
  const sb::Vector3 start = symmetryLine ? symmetryLine->transform().localScale() : sb::Vector3{1, 1, 1};
  for (int i = 1; i <= frames; ++i) {
    if (!symmetryLine) co_return;
    sb::Vector3 s = symmetryLine->transform().localScale();
    s.y = start.y * (1 + std::sin(-i * kHalfPi / static_cast<float>(frames)));
    symmetryLine->transform().SetLocalScale(s);
    co_await sb::WaitForEndOfFrame{};
  }
  if (symmetryLine) symmetryLine->SetActive(false);
}

sb::Routine VictoryCheck::ClosingTurn() {
  for (;;) {
    sb::GameObject* model = Data::model.get();
    if (!model) co_return;
    if (auto* cam = Data::touchScreenCamera.get())
      if (cam->hasRotated) co_return;
    if (auto* anim = GetComponent<Animation_LevelComplete>())
      if (anim->animationGoing) co_return;
    model->transform().Rotate(sb::kUp, 1, sb::Transform::Space::World);
    if (!Data::symmetryMode)
      if (sb::GameObject* info = Data::infoModel.get())
        info->transform().Rotate(sb::kUp, 1, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine VictoryCheck::Sink() {
  for (int i = 0; i < 30; ++i) {
    if (sb::GameObject* model = Data::model.get())
      model->transform().Translate({0, -0.05f, 0}, sb::Transform::Space::World);
    if (!Data::symmetryMode)
      if (sb::GameObject* info = Data::infoModel.get())
        info->transform().Translate({0, -0.05f, 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine VictoryCheck::WidenCamera() {
  sb::GameObject* camObj = Data::mainCamera.get();
  sb::GameObject* uiCamObj = FirstChildStartingWith(camObj, "UICamera");
  sb::GameObjectRef camRef = camObj, uiRef = uiCamObj;
  for (int i = 0; i < 100; ++i) {
    auto* cam = camRef ? camRef->GetComponent<sb::Camera>() : nullptr;
    if (!cam) co_return;
    cam->fieldOfView += 0.1f;
    if (uiRef)
      if (auto* ui = uiRef->GetComponent<sb::Camera>()) ui->fieldOfView = cam->fieldOfView;
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine VictoryCheck::DelayPanel() {
  if (auto* panel = victoryBeha.get()) panel->DelayProceedButton();
  if (auto* anim = GetComponent<Animations>()) anim->Animation(2);
  co_await sb::WaitForSeconds{0.6f};
  if (auto* e = Data::effects.get()) e->AdjustStartUpTransparency(1);
  if (auto* panel = victoryBeha.get()) panel->AdjustStars();
}

sb::Routine VictoryCheck::LockCheckButton() {
  sb::GameObjectRef button = checkButton;
  if (auto* b = button ? button->GetComponent<sb::Button>() : nullptr) b->interactable = false;
  co_await sb::WaitForSeconds{kCheckLockSeconds};
  if (auto* b = button ? button->GetComponent<sb::Button>() : nullptr) b->interactable = true;
}

sb::Routine VictoryCheck::RedFlash() {
  auto light = [this]() -> sb::Light* { return sceneLight ? sceneLight->GetComponent<sb::Light>() : nullptr; };
  if (!light()) co_return;
  if (!lightKept_) {
    lightKept_ = true;
    lightColor_ = light()->color;
    lightIntensity_ = light()->intensity;
  }
  const sb::Color start = lightColor_;
  const sb::Color red = sb::Color::red();
  const int frames = Data::Frames(30);
  for (int i = 1; i <= frames; ++i) {
    if (!light()) co_return;
    light()->color = sb::Color::Lerp(start, red, static_cast<float>(i) / static_cast<float>(frames));
    light()->intensity += 0.01f;
    co_await sb::WaitForEndOfFrame{};
  }
  for (int i = 0; i < frames / 2; ++i) co_await sb::WaitForEndOfFrame{};
  for (int j = 1; j <= frames; ++j) {
    if (!light()) co_return;
    light()->color = sb::Color::Lerp(red, start, static_cast<float>(j) / static_cast<float>(frames));
    light()->intensity -= 0.01f;
    co_await sb::WaitForEndOfFrame{};
  }
  if (light()) {
    light()->color = lightColor_;
    light()->intensity = lightIntensity_;
  }
}

void VictoryCheck::JumpToNext(bool screen) {
  // The skip ends the level once: a second press before the next level loads does nothing.
  if (skipping_ || skipDone_) return;
  skipping_ = true;
  PlayerInfo* pI = Data::pI.get();
  if (!pI || !pI->customMode) {
    JumpToNextProtocol(screen);
    return;
  }
  if (nextLevelButton)
    if (auto* b = nextLevelButton->GetComponent<sb::Button>()) b->interactable = false;
  jumpCheck = true;
  manualCheck = true;
  CheckVictory();
  manualCheck = false;
  StartRoutine(SlideAway());
}

sb::Routine VictoryCheck::SlideAway() {
  const int frames = Data::Frames(40);
  for (int i = 1; i <= frames; ++i) {
    if (modeling)
      modeling->transform().Translate(
          {std::sin(-i * kHalfPi / static_cast<float>(frames)) * 40.0f / static_cast<float>(frames), 0, 0},
          sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
  JumpToNextProtocol(true);
}

void VictoryCheck::JumpToNextProtocol(bool screen) {
  if (skipDone_) return;
  skipDone_ = true;
  PlayerInfo* pI = Data::pI.get();
  if (screen) Data::mistakes = kSkippedMistakes;
  // The results log and the history record a level only while the record says results count, as for a win.
  const bool record = pI && pI->gamePlay;
  if (record)
    if (auto* log = GetComponent<CreateAndReadData>()) log->WriteDataFile(true);
  if (pI) pI->sequenceState += 1;
  Data::levelComplete = true;
  if (record)
    if (auto* history = GetComponent<SaveHistory>()) history->WriteHistoryFile();
  if (record) pI->Save(true, Data::maxCombo);
  // The later request wins: the building scene runs next and its start-up chooses the next level.
  sb::SceneManager::LoadScene(pI && pI->sequence ? kBuildScene : kPlayerSelectScene);
  sb::SceneManager::LoadScene(kBuildScene);
}
