// The first levels' lessons, run by the hint system: the pointing hand over the block to place next (first
// level), and the camera lesson of the fourth level, where a hand shows the swipe that turns the model until
// the child turns it by themselves.
#include <cmath>

#include "art/TutorialArt.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "guidance/HintSystem.hpp"
#include "guidance/MouseTutorial.hpp"
#include "presentation/GraphicsScripts.hpp"
#include "scoring/CheckPlatform.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr int kHintUiLayer = 8;          // drawn over the models, as the other hint pictures are
constexpr int kHandPicturePx = 256;
constexpr float kPointingHandSize = 1.2f;  // world units; a block is one
constexpr float kSwipeHandSize = 1.6f;
constexpr float kChildTurn = 15.0f;  // degrees of the child's own turn that end the camera lesson
constexpr float kTutorialTurnStep = 1.5f;
constexpr int kSwipeSteps = 60;
constexpr int kPasses = 3;
const sb::Vector3 kSwipeStart{3, 0, 0}, kSwipeEnd{-3, 0, 0};

float Yaw(sb::GameObject* o) {
  if (!o) return 0;
  const float y = std::fmod(o->transform().eulerAngles().y, 360.0f);
  return y < 0 ? y + 360 : y;
}

// The hand's sprite, in its children.
sb::SpriteRenderer* HandSprite(sb::GameObject* hand) {
  return hand ? hand->GetComponentInChildren<sb::SpriteRenderer>() : nullptr;
}

bool LevelOver() { return Data::levelComplete || VictoryCheck::LevelFailed(); }

// Turns a picture standing at its place to face the camera upright (turned back by the camera's pitch).
void FaceCamera(sb::GameObject* o) {
  if (!o || !Data::mainCamera) return;
  o->transform().LookAt(Data::mainCamera->transform());
  const float pitch = o->transform().eulerAngles().x;
  o->transform().SetRotation(sb::Quat::Identity());
  o->transform().Rotate(sb::kRight, -pitch, sb::Transform::Space::Self);
}

GraphicsScripts* Grid() {
  sb::GameObject* so = Data::scriptObject.get();
  if (!so) return nullptr;
  if (auto* g = so->GetComponent<GraphicsScripts>()) return g;
  return so->AddComponent<GraphicsScripts>();
}

}  // namespace

sb::GameObject* HintSystem::TheCheckButton() {
  if (CheckButton) return CheckButton.get();
  sb::GameObject* so = Data::scriptObject.get();
  auto* check = so ? so->GetComponent<VictoryCheck>() : nullptr;
  return check ? check->checkButton.get() : nullptr;
}

// A hand from the template when the scene gives one, else the game's own drawn hand; invisible until faded in.
sb::GameObject* HintSystem::MakeHand(sb::Vector3 at) {
  sb::GameObject* hand = nullptr;
  if (tutoHand) {
    hand = sb::Instantiate(tutoHand.get());
    hand->SetActive(true);
  } else {
    hand = sb::GameObject::Create("TutoHand");
    sb::GameObject* picture = sb::GameObject::Create("HandPicture", &hand->transform());
    picture->layer = kHintUiLayer;
    auto* r = picture->AddComponent<sb::SpriteRenderer>();
    r->sprite = art::PointingHandSprite(kHandPicturePx);
    r->shadowCastingMode = sb::ShadowCastingMode::Off;
    r->receiveShadows = false;
    r->sortingOrder = 10;
  }
  hand->layer = kHintUiLayer;
  hand->tag = "TutoHand";
  hand->transform().SetPosition(at);
  FaceCamera(hand);
  if (auto* s = HandSprite(hand)) s->color = {1, 1, 1, 0};
  return hand;
}

sb::Routine HintSystem::FadeTutoHand(sb::GameObjectRef hand, int dir) {
  sb::SpriteRenderer* s = HandSprite(hand.get());
  if (!s) co_return;
  if (dir < 0 && s->color.a < 0.5f) co_return;
  const int n = std::max(Data::Frames(20), 1);
  for (int i = 1; i <= n; ++i) {
    if (!hand) co_return;
    s = HandSprite(hand.get());
    if (!s) co_return;
    const float k = std::sin(static_cast<float>(i) * sb::Mathf::PI / 2 / static_cast<float>(n));
    s->color = {1, 1, 1, dir > 0 ? k : 1 - k};
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---- the first level's pointing hand

void HintSystem::TutoHandPoint(sb::Vector3 pos, sb::GameObject* block) {
  if (!block) return;
  StartRoutine(TutoHandPointRoutine(pos, block));
}

sb::Routine HintSystem::TutoHandPointRoutine(sb::Vector3 pos, sb::GameObjectRef block) {
  pos.y += Data::removePiecesMode ? 0.5f : 0.2f;
  sb::GameObjectRef hand = MakeHand(pos);
  hand->transform().SetLocalScale({kPointingHandSize, kPointingHandSize, kPointingHandSize});
  StartRoutine(FadeTutoHand(hand, +1));
  const int n = std::max(Data::Frames(30), 1);
  constexpr float kStep = 0.01f;
  int frame = 0;
  for (;;) {
    auto* info = block ? block->GetComponent<PieceInfo>() : nullptr;
    if (!block || block->IsDestroyed() || !info || !info->highlighted || !hand) break;
    // Bob: up for n + 1 frames, down for n + 1, following the block as the model turns.
    const int phase = frame % (2 * (n + 1));
    pos.y += phase <= n ? kStep : -kStep;
    const sb::Vector3 b = block->transform().position();
    hand->transform().SetPosition({b.x, pos.y, b.z});
    FaceCamera(hand.get());
    ++frame;
    co_await sb::WaitForEndOfFrame{};
  }
  if (!hand) co_return;
  StartRoutine(FadeTutoHand(hand, -1));
  co_await sb::WaitForSeconds{0.4f};
  if (hand) sb::Destroy(hand.get());
}

// ---- the fourth level's camera lesson

void HintSystem::TurnModels(float degrees) {
  if (sb::GameObject* m = Data::model.get()) m->transform().Rotate(sb::kUp, degrees, sb::Transform::Space::Self);
  if (sb::GameObject* t = Data::infoModel.get()) t->transform().Rotate(sb::kUp, degrees, sb::Transform::Space::Self);
  tutTurn_ += degrees;
}

sb::Routine HintSystem::CheckCamTutConditions() {
  // The child has turned the model once its yaw has left the tutorial's own turn by a clear margin, whichever
  // way they turned it.
  for (;;) {
    if (!camTutorial || breakCamTut) co_return;
    const float expected = tutStartYaw_ + tutTurn_;
    if (std::abs(sb::Mathf::DeltaAngle(expected, Yaw(Data::model.get()))) > kChildTurn) {
      breakCamTut = true;
      co_return;
    }
    co_await sb::WaitForSeconds{0.1f};
  }
}

void HintSystem::StartCameraTutorial() {
  if (camTutorial || camTutDone) return;  // once per scene, whatever is pressed meanwhile
  camTutorial = true;
  StartRoutine(CameraTutorial());
}

sb::Routine HintSystem::CameraTutorial() {
  sb::GameObjectRef mouse;
  if (CheckPlatform::ShouldFunctionAsPc() && Data::canvas) {
    const float size = std::floor(static_cast<float>(sb::Screen::height()) * 0.16f);
    ::MouseTutorial* m = ::MouseTutorial::Create(Data::canvas.get(), size);
    mouseTuto = m->gameObject();
    mouse = mouseTuto;
    m->HighlightButton(::MouseTutorial::kRight);
  }
  tutTurn_ = 0;
  tutStartYaw_ = Yaw(Data::model.get());
  breakCamTut = false;
  TurnModels(180);
  if (sb::GameObject* b = TheCheckButton()) b->SetActive(false);
  StartRoutine(CheckCamTutConditions());
  if (auto* g = Grid()) g->GridSetActive(false);
  if (auto* cam = Data::touchScreenCamera.get()) cam->yControl = false;

  co_await sb::WaitForSeconds{1.5f};
  sb::GameObjectRef hand = MakeHand(kSwipeStart);
  hand->transform().SetLocalScale({kSwipeHandSize, kSwipeHandSize, kSwipeHandSize});
  sb::GameObjectRef pivot = sb::GameObject::Create("TutoHandPivot");
  bool turning = true;
  for (int pass = 0; !breakCamTut;) {
    if (pass >= kPasses) {
      breakCamTut = true;
      break;
    }
    ++pass;
    StartRoutine(FadeTutoHand(hand, +1));
    for (int w = 0; w < 5; ++w) {
      co_await sb::WaitForSeconds{0.1f};
      if (breakCamTut) {
        turning = false;
        break;
      }
    }
    highlightDelay = 8;
    if (breakCamTut) break;

    for (int i = 0; i < kSwipeSteps && hand && !breakCamTut; ++i) {
      if (i == 0) {
        // The hand presses down: it leans about a point behind it.
        pivot->transform().SetPosition(hand->transform().position() + sb::Vector3{0, 0, -2});
        pivot->transform().SetRotation(sb::Quat::Identity());
        hand->transform().SetParent(&pivot->transform(), true);
        StartRoutine(TiltPivot(pivot, 1.5f, 20));
      }
      hand->transform().Translate({(kSwipeEnd.x - kSwipeStart.x) / kSwipeSteps, 0, 0}, sb::Transform::Space::World);
      if (turning) TurnModels(kTutorialTurnStep);
      if (i == kSwipeSteps - 2) StartRoutine(TiltPivot(pivot, -2.0f, 15));
      if (i == kSwipeSteps - 1 && turning) turning = false;
      co_await sb::WaitForEndOfFrame{};
    }
    turning = false;  // the models turn in the first pass only
    StartRoutine(FadeTutoHand(hand, -1));
    co_await sb::WaitForSeconds{0.4f};
    if (hand) {
      hand->transform().SetParent(static_cast<sb::Transform*>(nullptr), true);
      hand->transform().SetPosition(kSwipeStart);
      FaceCamera(hand.get());
    }
  }

  // Finish: the lesson is over for this scene.
  if (mouse)
    if (auto* m = mouse->GetComponent<::MouseTutorial>()) m->DisposeMouseTutorial();
  mouseTuto = {};
  if (hand) sb::Destroy(hand.get());
  if (pivot) sb::Destroy(pivot.get());
  camTutorial = false;
  camTutDone = true;
  if (auto* cam = Data::touchScreenCamera.get()) cam->yControl = true;
  if (auto* g = Grid()) g->DisappearGrid(+1);
  if (!LevelOver())
    if (sb::GameObject* b = TheCheckButton()) b->SetActive(true);
  co_await sb::WaitForSeconds{0.5f};
  HighlightOneMember();
}

sb::Routine HintSystem::TiltPivot(sb::GameObjectRef pivot, float degrees, int frames) {
  for (int i = 0; i < frames && pivot; ++i) {
    pivot->transform().Rotate(sb::kRight, degrees, sb::Transform::Space::Self);
    co_await sb::WaitForEndOfFrame{};
  }
}
