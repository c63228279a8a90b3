#include "rewards/ShopCubeBehaviour.hpp"

#include <cmath>

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"

void ShopCubeBehaviour::Start() {
  if (auto* h = GetComponent<sb::PointerHandler>())
    h->onClick = [self = sb::Handle<ShopCubeBehaviour>(this)](sb::Vector2) {
      if (self) self->Pressed();
    };
}

void ShopCubeBehaviour::Pressed() {
  if (auto* s = Data::sounds.get()) s->Neutral();
  if (!squeezing_) StartRoutine(Squeeze());
}

sb::Routine ShopCubeBehaviour::Squeeze() {
  squeezing_ = true;
  // A shrink and regrow by a tenth of the cube's size (the cube's scale is its size in pixels).
  const sb::Vector3 base = transform().localScale();
  for (int i = 1; i <= 60; ++i) {
    const float s = 1 - 0.1f * std::sin(3.14159265f * static_cast<float>(i) / 60);
    transform().SetLocalScale({base.x * s, base.y * s, base.z * s});
    co_await sb::WaitForEndOfFrame{};
  }
  transform().SetLocalScale(base);
  squeezing_ = false;
}
