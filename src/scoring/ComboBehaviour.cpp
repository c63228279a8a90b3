#include "scoring/ComboBehaviour.hpp"

#include <cmath>

#include "art/panels/PanelArt.hpp"
#include "core/Data.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/PlayerInfo.hpp"
#include "scoring/UIScript.hpp"

namespace {

constexpr float kPi = sb::Mathf::PI;
constexpr int kRiseFrames = 15;
constexpr int kFadeFrames = 15;
constexpr float kRise = 0.1f;
constexpr int kHalfPulse = 8;
constexpr float kPulseScale = 0.04f;

void AddAlpha(sb::Text* t, float d) {
  if (t) t->color.a += d;
}
void AddScale(sb::RectTransform* r, float d) {
  if (!r) return;
  sb::Vector3 s = r->transform().localScale();
  r->transform().SetLocalScale({s.x + d, s.y + d, s.z});
}

}  // namespace

void ComboBehaviour::GetDiamond() {
  StartRoutine(DiamondFlight());
  if (auto* fx = Data::effects.get()) fx->EdgeGlow();
}

sb::Routine ComboBehaviour::DiamondFlight() {
  co_await sb::WaitForNextFrame{};
  AdjustCounter();
  if (auto* fx = Data::effects.get()) fx->SunShafts();
  if (auto* s = Data::sounds.get()) s->Stars(2, 1);
  if (PlayerInfo* pI = Data::pI.get()) pI->Stars += 1;

  sb::Vector3 start = pos2;
  if (!Data::removePiecesMode) {
    sb::GameObject* last = Data::effects ? Data::effects->lastPiece.get() : nullptr;
    if (last)
      start = last->transform().position();
    else if (Data::model)
      start = Data::model->transform().position();
  }

  if (!collectible) {
    auto* path = GetComponent<PlayPathUI>();
    if (path && path->curCollectible) collectible = sb::Sprite::Create(path->curCollectible);
    if (!collectible) collectible = art::CollectibleSprite(art::kWorldPictureSize);
  }

  sb::GameObject* diamond = sb::GameObject::Create("Diamond");
  const int layer = sb::Layers::NameToLayer("HintUI");
  diamond->layer = layer >= 0 ? layer : kHintUiLayer;
  diamond->transform().SetPosition(start);
  auto* picture = diamond->AddComponent<sb::SpriteRenderer>();
  picture->sprite = collectible;
  picture->shadowCastingMode = sb::ShadowCastingMode::Off;
  picture->receiveShadows = false;
  const float size = (Data::gridX > 4 || Data::gridZ > 4) ? 0.3f : 0.2f;
  diamond->transform().SetLocalScale({size, size, size});
  // Face the camera: the picture is turned back by the pitch at which it would look at the camera.
  if (Data::mainCamera) {
    diamond->transform().LookAt(Data::mainCamera->transform());
    const float pitch = diamond->transform().eulerAngles().x;
    diamond->transform().SetRotation(sb::Quat::Identity());
    diamond->transform().Rotate(sb::kRight, -pitch, sb::Transform::Space::Self);
  }

  sb::GameObjectRef ref = diamond;
  for (int i = 1; i <= kRiseFrames; ++i) {
    if (!ref) co_return;
    sb::Transform& t = ref->transform();
    t.SetPosition(t.position() + sb::Vector3{0, kRise * std::sin(static_cast<float>(i) * kPi / kRiseFrames), 0});
    co_await sb::WaitForEndOfFrame{};
  }
  for (int i = 1; i <= kFadeFrames; ++i) {
    if (!ref) co_return;
    if (auto* r = ref->GetComponent<sb::SpriteRenderer>()) r->color.a = 1 - static_cast<float>(i) / kFadeFrames;
    co_await sb::WaitForEndOfFrame{};
  }
  if (ref) sb::Destroy(ref.get());
}

void ComboBehaviour::AdjustCounter() { StartRoutine(CounterPulse()); }

sb::Routine ComboBehaviour::CounterPulse() {
  co_await sb::WaitForNextFrame{};
  if (!Data::levelComplete)
    if (auto* ui = Data::UIscript.get())
      if (PlayerInfo* pI = Data::pI.get()) ui->SetComboText(std::to_string(pI->Stars));
  const float s = comboTxt ? (1 - comboTxt->color.a) / kHalfPulse : 0;
  for (int dir : {+1, -1}) {
    for (int i = 0; i < kHalfPulse; ++i) {
      const float d = static_cast<float>(dir);
      AddAlpha(comboTxt.get(), d * s);
      AddAlpha(comboStxt.get(), d * s);
      if (collectionImage) collectionImage->color.a += d * s;
      AddScale(comboTextRect.get(), d * kPulseScale);
      AddScale(comboShadowRect.get(), d * kPulseScale);
      co_await sb::WaitForEndOfFrame{};
    }
  }
}
