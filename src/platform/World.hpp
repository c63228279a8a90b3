// The running game: time, randomness, scenes, screen, application, and the frame loop that ties them together.
//
// Frame order: input -> Start for new components -> Updates -> routines waiting for the next frame or for
// time or conditions -> rendering -> end-of-frame routines -> deferred destroys -> a requested scene load.
#pragma once

#include "Object.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sb {

class Backend;
class Camera;
struct InputFrame;

namespace Time {
float deltaTime();            // scaled seconds of the last frame
float unscaledDeltaTime();
float time();                 // scaled seconds since start
float unscaledTime();
float realtimeSinceStartup(); // wall clock (fixed steps headless)
int frameCount();
float timeScale();
void SetTimeScale(float s);
}  // namespace Time

namespace Random {
void InitState(uint32_t seed);
int Range(int minInclusive, int maxExclusive);          // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();                                          // [0, 1] inclusive
}  // namespace Random

// Scenes are built by registered functions, loaded by index.
namespace SceneManager {
using Builder = std::function<void()>;
void Register(int index, std::string name, Builder build);
// Requested now, happens at the end of the frame; the last request of a frame wins.
void LoadScene(int index);
void LoadScene(std::string_view name);
int activeSceneIndex();
std::string activeSceneName();
}  // namespace SceneManager

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

namespace Screen {
int width();
int height();
float dpi();
ScreenOrientation orientation();
void SetOrientation(ScreenOrientation o);
Rect safeArea();
bool fullScreen();
void SetFullScreen(bool on);
}  // namespace Screen

enum class RuntimePlatform {
  LinuxPlayer, LinuxEditor, WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor,
  Android, IPhonePlayer, WSAPlayerX86, WSAPlayerX64, WSAPlayerARM
};

namespace Application {
RuntimePlatform platform();
bool isMobilePlatform();
bool isEditor();
void Quit();
// Opens a web address in the system's browser. Headless (tests, --headless) it is only logged,
// "Would open: <address>", and never opened; in a window it is logged as "Opening: <address>".
void OpenURL(const std::string& address);
int targetFrameRate();
void SetTargetFrameRate(int fps);
std::string persistentDataPath();  // writable data folder
std::string dataPath();            // read-only data folder (the installed data/)
std::string levelsPath();          // the packaged levels (data/levels unless overridden)
}  // namespace Application

namespace QualitySettings {
int vSyncCount();
void SetVSyncCount(int n);
int GetQualityLevel();
void SetQualityLevel(int level);

// The steps the window can take down from its full look when the machine cannot keep up, in a fixed order:
// step 0 is the full look, each step gives up one more thing. The renderer reads the step every frame; the
// program (or the adaptive controller, platform/AdaptiveQuality.hpp) sets it. The quality level above still
// decides shadows and shafts first: a step only ever takes away.
constexpr int kQualitySteps = 6;
struct QualityStepLook {
  bool lightShafts = true;   // the sun's shafts on a camera that asks for them
  bool softShadows = true;   // the shadow map read with its four-texel blend (false: one texel, harder edges)
  float sceneScale = 1.0f;   // the 3D scene drawn at this fraction of the window and scaled up; the interface
                             // and the text stay at the window's own resolution
  bool smoothScaleUp = true;  // the smaller scene scaled up with linear filtering (false: each of its pixels
                              // becomes a whole square of the window's, which a software renderer does faster)
};
QualityStepLook LookOfStep(int step);  // step is clamped to 0 .. kQualitySteps - 1
int GetQualityStep();
void SetQualityStep(int step);
}  // namespace QualitySettings

// What a world is configured with.
struct WorldConfig {
  int screenWidth = 1280, screenHeight = 720;
  float dpi = 96;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  uint32_t seed = 1;
  std::string dataDir;    // writable data folder; empty: the platform's per-user folder
  std::string readOnlyDir;  // installed data/; empty: next to the executable or the source tree
  std::string levelsDir;  // empty: readOnlyDir + "/levels"
  bool headless = true;
  bool mouseActsAsTouch = false;  // --touch: mouse presses arrive as touch 0
};

// Owns every object of the running game and steps frames. One world is current at a time
// (the free functions above and GameObject::Find act on it).
class World {
 public:
  explicit World(WorldConfig config, std::unique_ptr<Backend> backend = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  // A number no other world of this run has: lets game-wide values tell one world from the next.
  uint64_t serial() const;

  // One whole frame in the order above. Returns false once the game asked to quit.
  bool Step();
  bool quitRequested() const;
  void RequestQuit();

  const WorldConfig& config() const;
  Backend* backend() const;

  // Every live scene object (roots first, then their trees), for finders and the renderer.
  const std::vector<std::shared_ptr<GameObject>>& objects() const;

  // Input for the next frame enters here, from the real devices, the harness or the autoplayer alike.
  InputFrame& pendingInput();

  // Hooks that the interface toolkit and renderer register (the core does not know them).
  // Returns true if the interface takes a pointer press at this screen point (then no 3D tap happens).
  std::function<bool(Vector2 screenPoint)> pointerOverInterface;
  std::function<void()> afterUpdates;   // interface event handling, after the Updates
  std::function<void()> render;         // draw the frame

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sb
