/*
 * Flies the models away after a won level, then loads the building scene again. RandomAnim takes
 * camera control from the player, draws a number through Choose and passes it to ChooseAnim, which
 * starts FlyOff for 0. FlyOff looks the models up through Data in each frame, so one that is
 * missing is skipped.
 */
#include "scoring/Animation_LevelComplete.hpp"

#include <cmath>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"

namespace {

constexpr int kBuildScene = 1;
constexpr float kPi = sb::Mathf::PI;
constexpr float kLoadDelay = 0.4f;

// The ship's sound, when the sound player has it.
template <class Sounds>
void FlyShipSound(Sounds* s) {
  if constexpr (requires { s->FlyShip(0.5f, 1.0f); }) {
    if (s) s->FlyShip(0.5f, 1.0f);
  } else {
    (void)s;
  }
}

}  // namespace

// Lowers the bound b from 1 in steps of 1/n - 0.001 and counts them, so high draws give low
// numbers. With n = 2, r = 0.7 stops at b = 0.501 and gives 0, while r = 0.3 gives 1.
int Animation_LevelComplete::Choose(float r, int n) {
  if (n < 1) n = 1;
  int a = -1;
  float b = 1;
  for (;;) {
    if (r > b) break;
    b -= 1.0f / static_cast<float>(n) - 0.001f;
    a += 1;
    if (b < 0) break;
  }
  // The clamp matters at the low end: n = 1 with r = 0 counts up to 1 and must come back to 0.
  return std::max(0, std::min(a, n - 1));
}

void Animation_LevelComplete::RandomAnim() {
  if (auto* cam = Data::touchScreenCamera.get()) cam->control = false;
  ChooseAnim(Choose(sb::Random::value(), animCount));
}

void Animation_LevelComplete::ChooseAnim(int animation) {
  animationGoing = true;
  if (animation == 0) StartRoutine(FlyOff());
}

sb::Routine Animation_LevelComplete::FlyOff() {
  const int F = std::max(Data::Frames(60), 1);
  FlyShipSound(Data::sounds.get());
  float m = 0;
  for (int i = 1; i <= F; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(F);
    const float dy = -0.5f * std::sin(kPi * x);
    float dz;
    if (i <= F / 2) {
      dz = 0.25f * std::cos(2 * kPi * x);
    } else {
      // m holds the lowest step so far. With F = 60 it starts near -0.99, and the rising cosine
      // can no longer slow the models.
      dz = std::min(std::cos(2 * kPi * x), m);
      m = dz;
    }
    const sb::Vector3 d{0, dy, dz};
    if (sb::GameObject* model = Data::model.get()) model->transform().Translate(d, sb::Transform::Space::World);
    if (!Data::symmetryMode)
      if (sb::GameObject* info = Data::infoModel.get()) info->transform().Translate(d, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
  sb::GameObject* model = Data::model.get();
  sb::GameObject* info = Data::infoModel.get();
  // In the symmetry exercise the target stands inside "Model" and goes with it.
  if (info && !(model && info->transform().IsChildOf(&model->transform()))) sb::Destroy(info);
  if (model) sb::Destroy(model);
  co_await sb::WaitForSeconds{kLoadDelay};
  sb::SceneManager::LoadScene(kBuildScene);
}
