// The frame loop, the clocks, randomness, scenes, screen, application and quality settings.
#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/WorldImpl.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#ifndef SB_DEFAULT_DATA_DIR
#define SB_DEFAULT_DATA_DIR "data"
#endif

namespace sb {

namespace {
World* g_current = nullptr;
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

// A frame longer than this (a stalled window, a debugger) advances game time by this much only,
// so animations do not leap.
constexpr double kMaxDeltaTime = 1.0 / 3.0;

World::Impl* Cur() { return g_current ? &g_current->impl() : nullptr; }
}  // namespace

World::World(WorldConfig config, std::unique_ptr<Backend> backend) : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  static uint64_t worldsMade = 0;
  impl_->serial = ++worldsMade;
  impl_->config = std::move(config);
  impl_->backend = backend ? std::move(backend)
                           : MakeHeadlessBackend(impl_->config.screenWidth, impl_->config.screenHeight,
                                                 impl_->config.dpi);
  impl_->rng.seed(impl_->config.seed);
  impl_->input.mouseActsAsTouch = impl_->config.mouseActsAsTouch;
  impl_->realtime = impl_->backend->WallSeconds();
  LiveWorlds().push_back(this);
  g_current = this;
}

uint64_t World::serial() const { return impl_->serial; }

World::~World() {
  auto& I = *impl_;
  World* saved = g_current;
  g_current = this;  // OnDestroy handlers run in this world
  I.DestroyAllRoutines();
  for (auto& o : I.all)
    if (!o->IsDestroyed() && !o->transform().parent()) I.MarkDestroyed(o.get());
  I.Sweep();
  I.DestroyAllRoutines();
  I.all.clear();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  g_current = (saved == this) ? (live.empty() ? nullptr : live.back()) : saved;
}

World* World::current() { return g_current; }

bool World::quitRequested() const { return impl_->quit; }
void World::RequestQuit() { impl_->quit = true; }
const WorldConfig& World::config() const { return impl_->config; }
Backend* World::backend() const { return impl_->backend.get(); }
InputFrame& World::pendingInput() { return impl_->pending; }

const std::vector<std::shared_ptr<GameObject>>& World::objects() const {
  auto& I = *impl_;
  if (I.orderDirty) {
    I.ordered.clear();
    std::vector<GameObject*> stack;
    for (GameObject* r : I.roots) {
      stack.push_back(r);
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyed()) continue;
        I.ordered.push_back(std::static_pointer_cast<GameObject>(o->shared_from_this()));
        const auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
      }
    }
    I.orderDirty = false;
  }
  return I.ordered;
}

void World::Impl::StartPhase() {
  std::swap(pendingStart, startBatch);
  for (Component* c : startBatch) {
    c->startQueued_ = false;
    if (c->IsDestroyed() || c->started_) continue;
    if (!c->enableSent_) continue;  // queued again when it is next enabled
    c->started_ = true;
    Guarded(c, [c] { c->Start(); });
  }
  startBatch.clear();
}

void World::Impl::UpdatePhase() {
  // Walk a snapshot: components added now wait for next frame, destroyed ones get no further Update.
  scratch.assign(updaters.begin(), updaters.end());
  for (Component* c : scratch) {
    if (c->IsDestroyed() || !c->started_ || !c->enableSent_) continue;
    Guarded(c, [c] { c->Update(); });
  }
}

void World::Impl::DestroyPhase() {
  if (!delayed.empty()) {
    // Delayed destroys whose time has come.
    for (size_t i = 0; i < delayed.size();) {
      if (delayed[i].at <= time) {
        auto target = delayed[i].target.lock();
        delayed.erase(delayed.begin() + static_cast<long>(i));
        if (!target || target->IsDestroyed()) continue;
        if (auto* g = dynamic_cast<GameObject*>(target.get()))
          MarkDestroyed(g);
        else if (auto* c = dynamic_cast<Component*>(target.get()))
          MarkDestroyed(c);
      } else {
        ++i;
      }
    }
  }
  Sweep();
}

void World::Impl::LoadRequestedScene() {
  if (!requestedScene) return;
  int index = *requestedScene;
  requestedScene.reset();
  auto it = scenes.find(index);
  if (it == scenes.end()) return;  // refused with a warning when requested
  // Everything but the survivors goes; then the new scene is built and woken.
  for (GameObject* r : std::vector<GameObject*>(roots))
    if (!r->persistent_ && !r->IsDestroyed()) MarkDestroyed(r);
  Sweep();
  activeScene = index;
  // The window readies its drawing while the scene is built, until the next frame draws.
  backend->SceneBuildStarts();
  BeginDefer();
  try {
    it->second.build();
  } catch (const std::exception& e) {
    Debug::LogError("Scene " + it->second.name + ": " + e.what());
  } catch (...) {
    Debug::LogError("Scene " + it->second.name + ": unknown error");
  }
  EndDefer();
}

namespace {
template <class F>
void GuardedHook(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + ": " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + ": unknown error");
  }
}
}  // namespace

bool World::Step() {
  auto& I = *impl_;
  g_current = this;

  ++I.frame;
  double dt = std::max(0.0, I.backend->FrameSeconds());
  I.unscaledDeltaTime = static_cast<float>(dt);
  I.deltaTime = static_cast<float>(std::min(dt, kMaxDeltaTime) * I.timeScale);
  I.time += I.deltaTime;
  I.unscaledTime += dt;
  I.realtime = I.backend->WallSeconds();

  I.ReadInput();  // the snapshot, then taps on 3D colliders
  I.StartPhase();
  I.UpdatePhase();
  if (afterUpdates) GuardedHook("Interface", afterUpdates);
  I.RunRoutines(false);
  if (render) GuardedHook("Rendering", render);
  I.backend->Present(I.targetFrameRate, I.vSyncCount);
  I.RunRoutines(true);
  I.DestroyPhase();
  I.LoadRequestedScene();
  return !I.quit;
}

// ---- Time ----

namespace Time {
float deltaTime() { return Cur() ? Cur()->deltaTime : 0.0f; }
float unscaledDeltaTime() { return Cur() ? Cur()->unscaledDeltaTime : 0.0f; }
float time() { return Cur() ? static_cast<float>(Cur()->time) : 0.0f; }
float unscaledTime() { return Cur() ? static_cast<float>(Cur()->unscaledTime) : 0.0f; }
float realtimeSinceStartup() { return Cur() ? static_cast<float>(Cur()->realtime) : 0.0f; }
int frameCount() { return Cur() ? Cur()->frame : 0; }
float timeScale() { return Cur() ? Cur()->timeScale : 1.0f; }
void SetTimeScale(float s) {
  if (Cur()) Cur()->timeScale = std::max(0.0f, s);
}
}  // namespace Time

// ---- Random ----

namespace Random {
namespace {
std::mt19937& Rng() {
  static std::mt19937 fallback(1);
  return Cur() ? Cur()->rng : fallback;
}
// Uniform in [0, 1], both ends included.
double Unit() { return static_cast<double>(Rng()()) / 4294967295.0; }
}  // namespace

void InitState(uint32_t seed) { Rng().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do r = Rng()();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Range(float minInclusive, float maxInclusive) {
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * Unit());
}

float value() { return static_cast<float>(Unit()); }
}  // namespace Random

// ---- Scenes ----

namespace SceneManager {
void Register(int index, std::string name, Builder build) {
  auto* I = Cur();
  if (!I) {
    Debug::LogWarning("SceneManager::Register: no world is running; scene \"" + name + "\" is not registered");
    return;
  }
  I->scenes[index] = SceneEntry{std::move(name), std::move(build)};
}

void LoadScene(int index) {
  auto* I = Cur();
  if (!I) return;
  if (!I->scenes.count(index)) {
    Debug::LogWarning("Scene " + std::to_string(index) + " is not registered; the load is ignored");
    return;
  }
  I->requestedScene = index;  // the last request of the frame wins
}

void LoadScene(std::string_view name) {
  auto* I = Cur();
  if (!I) return;
  for (auto& [index, entry] : I->scenes)
    if (entry.name == name) {
      I->requestedScene = index;
      return;
    }
  Debug::LogWarning("Scene \"" + std::string(name) + "\" is not registered; the load is ignored");
}

int activeSceneIndex() { return Cur() ? Cur()->activeScene : -1; }

std::string activeSceneName() {
  auto* I = Cur();
  if (!I) return "";
  auto it = I->scenes.find(I->activeScene);
  return it == I->scenes.end() ? "" : it->second.name;
}
}  // namespace SceneManager

// ---- Screen ----

namespace Screen {
int width() {
  auto* I = Cur();
  return I ? I->backend->width() : 0;
}
int height() {
  auto* I = Cur();
  return I ? I->backend->height() : 0;
}
float dpi() { return Cur() ? Cur()->backend->dpi() : 96.0f; }
ScreenOrientation orientation() {
  auto* I = Cur();
  if (!I) return ScreenOrientation::LandscapeLeft;
  if (I->orientation != ScreenOrientation::AutoRotation) return I->orientation;
  return width() >= height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
void SetOrientation(ScreenOrientation o) {
  if (Cur()) Cur()->orientation = o;
}
Rect safeArea() {
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  auto* I = Cur();
  if (!I || !I->safeArea) return {0, 0, w, h};
  // Within the screen, whatever the device reports.
  const Rect& r = *I->safeArea;
  const float x0 = std::clamp(r.x, 0.0f, w), y0 = std::clamp(r.y, 0.0f, h);
  const float x1 = std::clamp(r.x + r.width, x0, w), y1 = std::clamp(r.y + r.height, y0, h);
  return {x0, y0, x1 - x0, y1 - y0};
}
bool fullScreen() { return Cur() && Cur()->backend->fullScreen(); }
void SetFullScreen(bool on) {
  if (Cur()) Cur()->backend->SetFullScreen(on);
}
}  // namespace Screen

// ---- Application ----

namespace Application {
RuntimePlatform platform() { return Cur() ? Cur()->config.platform : RuntimePlatform::LinuxPlayer; }

bool isMobilePlatform() {
  RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool isEditor() {
  RuntimePlatform p = platform();
  return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor ||
         p == RuntimePlatform::OSXEditor;
}

void Quit() {
  if (g_current) g_current->RequestQuit();
}

void OpenURL(const std::string& address) {
  if (!Cur() || !Cur()->backend || Cur()->backend->headless()) {
    Debug::Log("Would open: " + address);
    return;
  }
  Debug::Log("Opening: " + address);
  if (!Cur()->backend->OpenAddress(address)) Debug::LogWarning("Could not open " + address);
}

int targetFrameRate() { return Cur() ? Cur()->targetFrameRate : -1; }
void SetTargetFrameRate(int fps) {
  if (Cur()) Cur()->targetFrameRate = fps;
}

std::string persistentDataPath() {
  auto* I = Cur();
  if (!I) return "";
  if (I->persistentPath.empty()) {
    std::string p = I->config.dataDir;
    if (p.empty()) {
      const char* home = std::getenv("HOME");
      std::string fromPasswd;
      if (!home || !*home) {
        // Started without a home in the environment (some service managers do that): ask the system.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) fromPasswd = pw->pw_dir;
        home = fromPasswd.c_str();
      }
      p = Folders::UserDataFolder(std::getenv("XDG_DATA_HOME"), home);
    }
    try {
      Directory::CreateDirectory(p);
    } catch (const IOError& e) {
      Debug::LogWarning(e.what());
    }
    I->persistentPath = p;
  }
  return I->persistentPath;
}

std::string dataPath() {
  auto* I = Cur();
  if (I && !I->config.readOnlyDir.empty()) return I->config.readOnlyDir;
  // Found from the program's own place, so an installed game can be moved with its prefix; the build's own
  // folder serves programs that live in neither place.
  static const std::string found = [] {
    std::string dir = Folders::GameDataFolderFor(Folders::ExecutablePath());
    return dir.empty() ? std::string(SB_DEFAULT_DATA_DIR) : dir;
  }();
  return found;
}

std::string levelsPath() {
  auto* I = Cur();
  if (I && !I->config.levelsDir.empty()) return I->config.levelsDir;
  return dataPath() + "/levels";
}
}  // namespace Application

// ---- Quality ----

namespace QualitySettings {
int vSyncCount() { return Cur() ? Cur()->vSyncCount : 1; }
void SetVSyncCount(int n) {
  if (Cur()) Cur()->vSyncCount = std::max(0, n);
}
int GetQualityLevel() { return Cur() ? Cur()->qualityLevel : 5; }
void SetQualityLevel(int level) {
  if (Cur()) Cur()->qualityLevel = std::clamp(level, 0, 5);
}

QualityStepLook LookOfStep(int step) {
  step = std::clamp(step, 0, kQualitySteps - 1);
  QualityStepLook look;
  look.lightShafts = step < 1;
  look.softShadows = step < 2;
  // The last step, for the slowest machines, draws the scene at a third of the window: still plainly the same
  // blocks and sky, in squares of nine pixels.
  look.sceneScale = step >= 5 ? 1.0f / 3.0f : step == 4 ? 0.5f : step == 3 ? 0.75f : 1.0f;
  look.smoothScaleUp = step < 4;  // at a half and a third of the size, every pixel grows cleanly into a square
  return look;
}
int GetQualityStep() { return Cur() ? Cur()->qualityStep : 0; }
void SetQualityStep(int step) {
  if (Cur()) Cur()->qualityStep = std::clamp(step, 0, kQualitySteps - 1);
}
}  // namespace QualitySettings

}  // namespace sb
