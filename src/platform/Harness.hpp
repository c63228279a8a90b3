// The test harness: a headless world with a fresh data folder, driven by a test like a child would play.
//
//   Harness h;                      // headless, 1280x720, seed 1, empty temporary data folder
//   RegisterGameScenes();           // or SceneManager::Register(...) in a test
//   h.LoadScene(1);                 // requested and loaded, Awakes run
//   h.TapObject(GameObject::Find("grid_X0_Z0_Y1"));
//   h.StepUntil([] { return Data::levelComplete; });
#pragma once

#include "Input.hpp"
#include "World.hpp"

#include <functional>
#include <string>

namespace sb {

struct HarnessConfig {
  int width = 1280, height = 720;
  uint32_t seed = 1;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string dataDir;    // empty: a fresh temporary folder, removed with the harness
  std::string levelsDir;  // empty: the packaged levels
  bool quiet = true;      // keep standard error quiet (the log ring still records)
  bool touch = false;     // the mouse acts as a finger, as with --touch
};

class Harness {
 public:
  explicit Harness(HarnessConfig config = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  World& world() { return *world_; }
  const std::string& dataDir() const { return dataDir_; }

  // Request the scene and step one frame so that it is loaded and awake.
  void LoadScene(int index);
  void Step(int frames = 1);
  // Step until the condition holds (checked after each frame); false if `maxFrames` passed first.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);

  // Input, delivered through the same path as real devices. Each call steps the frames it needs:
  // a tap presses in one frame and releases in the next.
  void TapScreen(Vector2 screenPoint);
  // Tap the screen point of the object's collider centre (or position) through the camera (main by default).
  // Returns false when the point is off screen or behind the camera.
  bool TapObject(GameObject* obj, Camera* camera = nullptr);
  void Drag(Vector2 from, Vector2 to, int frames);
  void TouchTap(int fingerId, Vector2 screenPoint);
  void PressKey(KeyCode key);
  void TypeText(const std::string& text);
  void Scroll(float steps);
  // The screen as a resized window or a turned phone leaves it: the next frames see the new size.
  void Resize(int width, int height);
  // A device's safe area (a notch, round corners), in screen pixels; the whole screen when not set.
  void SetSafeArea(Rect area);
  // Raw access: events queued for the next frame.
  InputFrame& input();

  // Where the object appears on screen through the camera (main by default).
  Vector2 ScreenPointOf(GameObject* obj, Camera* camera = nullptr) const;

 private:
  std::unique_ptr<World> world_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  bool echoBefore_ = true;
};

}  // namespace sb
