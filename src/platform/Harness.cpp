/*
 * Runs a World on a headless backend so that a test can play it frame by frame. The input helpers
 * queue events in the world's pending InputFrame and then step, so the world has read them when
 * the call returns; resizing, the safe area and raw input() take no step of their own. The log
 * ring and the write-failure hook outlive a harness, so the constructor sets them to a known
 * state, and the destructor clears the hook and restores the echo setting.
 */
#include "platform/Harness.hpp"

#include "platform/Backend.hpp"
#include "platform/WorldImpl.hpp"
#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/Physics.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sb {

Harness::Harness(HarnessConfig config) {
  dataDir_ = config.dataDir;
  if (dataDir_.empty()) {
    // mkdtemp replaces the six X's in place, so `base` holds the real folder name afterwards.
    std::string base = std::filesystem::temp_directory_path().string() + "/starblocks-test-XXXXXX";
    if (!::mkdtemp(base.data())) throw std::runtime_error("Harness: cannot make a temporary data folder");
    dataDir_ = base;
    ownsDataDir_ = true;
  }
  // Read before SetEcho changes it, so the destructor can put the old setting back.
  echoBefore_ = LogRing::Echo();
  LogRing::SetEcho(!config.quiet);
  LogRing::Clear();
  File::FailNextWritesForTesting(0);

  WorldConfig wc;
  wc.screenWidth = config.width;
  wc.screenHeight = config.height;
  wc.platform = config.platform;
  wc.seed = config.seed;
  wc.dataDir = dataDir_;
  wc.levelsDir = config.levelsDir;
  wc.headless = true;
  wc.mouseActsAsTouch = config.touch;
  world_ = std::make_unique<World>(wc, MakeHeadlessBackend(config.width, config.height));
}

Harness::~Harness() {
  // The world goes first, while its data folder still exists.
  world_.reset();
  File::FailNextWritesForTesting(0);
  LogRing::SetEcho(echoBefore_);
  if (ownsDataDir_) {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void Harness::LoadScene(int index) {
  SceneManager::LoadScene(index);
  Step();
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step();
}

bool Harness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  // The condition is first checked after a frame, so a condition that already holds still costs
  // one step.
  for (int i = 0; i < maxFrames; ++i) {
    world_->Step();
    if (condition()) return true;
  }
  return false;
}

InputFrame& Harness::input() { return world_->pendingInput(); }

void Harness::TapScreen(Vector2 p) {
  input().MouseMove(p);
  input().MouseDown(p);
  Step();
  input().MouseUp(p);
  Step();
}

Vector2 Harness::ScreenPointOf(GameObject* obj, Camera* camera) const {
  if (!camera) camera = Camera::main();
  if (!obj || !camera) return {-1, -1};
  Vector3 world = obj->transform().position();
  if (auto* c = obj->GetComponent<BoxCollider>()) world = obj->transform().TransformPoint(c->center);
  Vector3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0) return {-1, -1};
  return {s.x, s.y};
}

bool Harness::TapObject(GameObject* obj, Camera* camera) {
  if (!camera) camera = Camera::main();
  if (!obj || !camera) return false;
  Vector3 world = obj->transform().position();
  if (auto* c = obj->GetComponent<BoxCollider>()) world = obj->transform().TransformPoint(c->center);
  Vector3 s = camera->WorldToScreenPoint(world);
  // The upper bounds are exclusive: on a 1280 wide screen x = 1279.5 is tapped and x = 1280 is
  // refused.
  if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= Screen::width() || s.y >= Screen::height()) return false;
  TapScreen({s.x, s.y});
  return true;
}

void Harness::Drag(Vector2 from, Vector2 to, int frames) {
  if (frames < 1) frames = 1;
  input().MouseMove(from);
  input().MouseDown(from);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // From x = 0 to 100 in 4 frames the pointer visits 25, 50, 75 and 100, so it has reached `to`
    // before the release. With the press and the release, that drag steps 6 frames.
    input().MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Step();
  }
  input().MouseUp(to);
  Step();
}

void Harness::TouchTap(int fingerId, Vector2 p) {
  input().TouchDown(fingerId, p);
  Step();
  input().TouchUp(fingerId, p);
  Step();
}

void Harness::Resize(int width, int height) { world_->backend()->Resize(width, height); }

void Harness::SetSafeArea(Rect area) { world_->impl().safeArea = area; }

void Harness::PressKey(KeyCode key) {
  input().KeyDown(key);
  Step();
  input().KeyUp(key);
  Step();
}

void Harness::TypeText(const std::string& text) {
  input().Text(text);
  Step();
}

void Harness::Scroll(float steps) {
  input().Scroll(steps);
  Step();
}

}  // namespace sb
