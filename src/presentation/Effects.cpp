#include "presentation/Effects.hpp"

#include <cmath>
#include <memory>
#include <string_view>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Sounds_Basic.hpp"

namespace {

constexpr float kHalfPi = sb::Mathf::PI / 2;
constexpr sb::Color kRed{0.8f, 0.1f, 0.1f, 1};
constexpr sb::Color kHintGlow{0.15f, 0.45f, 0.9f, 1};  // a soft blue, like the placement glow
constexpr sb::Color kNoGlow{0.01f, 0.01f, 0.01f, 1};
constexpr float kFlashRange = 1.5f;
constexpr float kFlashIntensity = 2.0f;
constexpr int kHintPulseFrames = 60;

float Ease(int i, int n) { return std::sin(i * kHalfPi / static_cast<float>(n)); }
float Arch(int i, int n) { return std::sin(i * sb::Mathf::PI / static_cast<float>(n)); }

void SetUniformScale(sb::GameObject* o, float s) { o->transform().SetLocalScale({s, s, s}); }

// The renderer that draws an object (on it or on a child).
sb::Renderer* RendererOf(sb::GameObject* o) {
  if (!o) return nullptr;
  if (auto* r = o->GetComponent<sb::Renderer>()) return r;
  return o->GetComponentInChildren<sb::Renderer>();
}

// A renderer's own material for an effect; the shared one (the player's block style) is given back at the end.
// When another effect already works on its own copy, that effect gives the shared one back.
struct OwnMaterial {
  sb::Handle<sb::Renderer> renderer;
  std::shared_ptr<sb::Material> shared;
  explicit OwnMaterial(sb::GameObject* o) {
    if (sb::Renderer* r = RendererOf(o)) {
      renderer = r;
      if (!r->hasOwnMaterial()) shared = r->sharedMaterial;
    }
  }
  sb::Material* get() const { return renderer ? renderer->material() : nullptr; }
  void Restore() const {
    if (renderer && shared) renderer->SetMaterial(shared);
  }
};

}  // namespace

void Effects::ShootingSpawner(sb::GameObject* block) {
  if (block) StartRoutine(AppearBlock(block));
}

sb::Routine Effects::AppearBlock(sb::GameObjectRef block) {
  if (!block) co_return;
  block->transform().Translate({0, 0.5f, 0}, sb::Transform::Space::World);
  const int n = Data::Frames(20);
  for (int i = 1; i <= n; ++i) {
    if (!block) co_return;
    SetUniformScale(block.get(), blockSize * Ease(i, n));
    co_await sb::WaitForEndOfFrame{};
  }
}

void Effects::ShootingEraser(sb::GameObject* block) {
  if (block) StartRoutine(DisappearBlock(block));
}

sb::Routine Effects::DisappearBlock(sb::GameObjectRef block) {
  if (auto* s = Data::sounds.get()) s->Success();
  const int n = Data::Frames(20);
  for (int i = 1; i <= n; ++i) {
    if (!block) co_return;
    SetUniformScale(block.get(), blockSize * (1 + std::sin(-i * kHalfPi / static_cast<float>(n))));
    co_await sb::WaitForEndOfFrame{};
  }
  if (block) sb::Destroy(block.get());
}

void Effects::BlockShrinker(bool destroy, sb::GameObject* block) {
  if (!block) return;
  if (destroy) {
    if (auto* c = block->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
    if (auto* s = Data::sounds.get()) s->Success();
    StartRoutine(ShrinkAway(block));
  } else {
    if (auto* c = block->GetComponent<sb::BoxCollider>()) c->SetEnabled(false);
    if (auto* s = Data::sounds.get()) s->Failure(false);
    StartRoutine(RedSqueeze(block));
  }
}

sb::Routine Effects::ShrinkAway(sb::GameObjectRef block) {
  OwnMaterial mat(block.get());
  const int n = Data::Frames(16);
  for (int i = 0; i < n; ++i) {
    if (!block) co_return;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    if (auto* m = mat.get()) m->SetColor("_EmissionColor", {0.01f * t, 1 * t, 0.01f * t, 1});
    SetUniformScale(block.get(), blockSize * (1 - t));
    co_await sb::WaitForEndOfFrame{};
  }
  if (block) sb::Destroy(block.get());
}

sb::Routine Effects::RedSqueeze(sb::GameObjectRef block) {
  OwnMaterial mat(block.get());
  const sb::Color c = mat.get() ? mat.get()->color() : sb::Color::white();
  auto tint = [&](float t) {
    if (auto* m = mat.get())
      m->SetColor({c.r + (kRed.r - c.r) * t, c.g + (kRed.g - c.g) * t, c.b + (kRed.b - c.b) * t, 1});
  };
  const int n = Data::Frames(16);
  for (int i = 0; i < n; ++i) {
    if (!block) co_return;
    tint(static_cast<float>(i) / static_cast<float>(n));
    SetUniformScale(block.get(), blockSize * (1 + std::sin(-i * sb::Mathf::PI / static_cast<float>(n)) / 5));
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  SetUniformScale(block.get(), blockSize);
  for (int i = n; i >= 1; --i) {
    if (!block) co_return;
    tint(static_cast<float>(i) / static_cast<float>(n));
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  if (auto* col = block->GetComponent<sb::BoxCollider>()) col->SetEnabled(true);
  mat.Restore();
}

void Effects::IncorrectGridClick(sb::GameObject* grid) {
  if (grid) StartRoutine(FlashLight(grid));
}

sb::Routine Effects::FlashLight(sb::GameObjectRef at) {
  if (!at) co_return;
  sb::GameObject* lightObj = sb::GameObject::Create("IncorrectLight");
  lightObj->transform().SetPosition(at->transform().position() + sb::Vector3{0, 0.3f, 0});
  auto* light = lightObj->AddComponent<sb::Light>();
  light->type = sb::LightType::Point;
  light->color = {1, 0.1f, 0.1f, 1};
  light->intensity = kFlashIntensity;
  sb::GameObjectRef ref = lightObj;
  const int n = Data::Frames(20);
  for (int i = 0; i <= n; ++i) {
    if (!ref) co_return;
    if (auto* l = ref->GetComponent<sb::Light>()) l->range = kFlashRange * Arch(i, n);
    co_await sb::WaitForEndOfFrame{};
  }
  if (ref) sb::Destroy(ref.get());
}

void Effects::BounceGrid(sb::GameObject* trans, float amount) {
  if (trans) StartRoutine(Bounce(trans, amount));
}

sb::Routine Effects::Bounce(sb::GameObjectRef trans, float amount) {
  if (!trans) co_return;
  const sb::Vector3 start = trans->transform().localPosition();
  const int n = Data::Frames(30);
  for (int i = 1; i <= n; ++i) {
    if (!trans) co_return;
    const float dy = amount * std::sin(-2 * sb::Mathf::PI * i / static_cast<float>(n)) / sb::Mathf::PI * 0.5f;
    trans->transform().Translate({0, dy, 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
  // The steps add up to nothing; the cell ends exactly where it began.
  if (trans) trans->transform().SetLocalPosition(start);
}

void Effects::HighlightBlock(sb::GameObject* block) {
  if (!enableHints || !block) return;
  auto* info = block->GetComponent<PieceInfo>();
  if (!info || info->highlighted) return;
  info->highlighted = true;
  if (auto* h = Data::hints.get()) h->highlighted = block;
  StartRoutine(Pulse(block));
}

sb::Routine Effects::Pulse(sb::GameObjectRef block) {
  OwnMaterial mat(block.get());
  // A cell shows its marker, if it has one, while the hint lasts.
  sb::GameObjectRef marker;
  if (block && std::string_view(block->name).starts_with("grid"))
    for (sb::GameObject* c : block->transform().children())
      if (!c->IsDestroyed() && std::string_view(c->name).starts_with("Inner")) {
        marker = c;
        c->SetActive(true);
        break;
      }
  for (int i = 0;; ++i) {
    if (!block) co_return;
    auto* info = block->GetComponent<PieceInfo>();
    if (!info || !info->highlighted) break;
    const float glow = 0.5f - 0.5f * std::cos(2 * sb::Mathf::PI * static_cast<float>(i % kHintPulseFrames) /
                                              static_cast<float>(kHintPulseFrames));
    if (auto* m = mat.get())
      m->SetColor("_EmissionColor", {kHintGlow.r * glow, kHintGlow.g * glow, kHintGlow.b * glow, 1});
    co_await sb::WaitForEndOfFrame{};
  }
  if (auto* m = mat.get()) m->SetColor("_EmissionColor", kNoGlow);
  mat.Restore();
  if (marker) marker->SetActive(false);
}

void Effects::AdjustStartUpTransparency(float targetA) { (void)targetA; }

void Effects::EdgeGlow() {}

void Effects::SunShafts() {}
