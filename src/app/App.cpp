// The program: reads the command line, makes the backend and the world, registers the scenes, runs frames
// until the game quits (or the frame count or the driver says so), and prints the statistics line.
#include "app/App.hpp"

#include "app/ExportProgress.hpp"
#include "app/Options.hpp"
#include "platform/AdaptiveQuality.hpp"
#include "platform/Platform.hpp"
#include "scenes/EditorScene.hpp"
#include "scenes/GameScenes.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBenchSceneIndex = 100;  // past the game's own scenes

double PeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
  double m = v[mid];
  if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + static_cast<long>(mid))) / 2;
  return m;
}

// The first line of a kept log: which game, when, and which folders it used.
std::string StartLine() {
  const std::time_t now = std::time(nullptr);
  char when[32] = "";
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return std::string("Starblocks ") + SB_VERSION + ", started " + when + "; game data " +
         sb::Application::dataPath() + "; player data " + sb::Application::persistentDataPath();
}

// One run of the program: the world, the driver that plays it (if any), and the frame times for --stats.
struct Run {
  Options o;
  sb::Backend* be = nullptr;
  std::unique_ptr<sb::World> world;
  std::unique_ptr<Driver> driver;
  std::vector<double> frameMs;
  std::unique_ptr<sb::AdaptiveQuality> adaptive;  // a window run without --quality: the step follows the frames
  Clock::time_point start;
  int frames = 0;

  // One frame; false when the run is over.
  bool Frame() {
    if (driver) {
      if (driver->Finished()) return false;
      driver->BeforeFrame(*world);
    }
    auto t0 = Clock::now();
    bool running = world->Step();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    frameMs.push_back(std::max(0.0, ms - be->lastPacingWaitSeconds() * 1000.0));
    ++frames;
    if (adaptive) {
      const double now = std::chrono::duration<double>(Clock::now() - start).count();
      if (auto change = adaptive->Observe(frameMs.back(), now)) {
        sb::QualitySettings::SetQualityStep(change->step);
        sb::Debug::Log("Quality: step " + std::to_string(change->step) + " (" + change->reason + ")");
      }
    }
    if (driver) driver->AfterFrame();
    return running && !(o.frames && frames >= *o.frames);
  }

  // The screenshot and the statistics line; the exit status.
  int Finish() {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int status = 0;
    if (!o.screenshot.empty() && !be->Screenshot(o.screenshot)) {
      std::cerr << "starblocks: cannot save a screenshot to " << o.screenshot
                << (be->headless() ? ": a headless run has no pixels" : "") << "\n";
      status = 1;
    }
    if (o.stats) {
      double maxMs = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
      std::printf("stats: frames=%d seconds=%.3f fps=%.1f frame_ms_median=%.3f frame_ms_max=%.3f peak_rss_mb=%.1f "
                  "levels_won=%d levels_failed=%d\n",
                  frames, seconds, seconds > 0 ? frames / seconds : 0.0, Median(frameMs), maxMs, PeakRssMb(),
                  driver ? driver->levelsWon() : 0, driver ? driver->levelsFailed() : 0);
      std::fflush(stdout);
    }
    return status;
  }
};

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) {
    std::cerr << "starblocks: " << error << "\n" << Usage();
    return 2;
  }
  if (o.help) {
    std::cout << Usage();
    return 0;
  }
  if (!o.exportProgress.empty()) return ExportProgress(o);

  sb::LogRing::SetVerbose(o.verbose);

  sb::WorldConfig wc;
  wc.screenWidth = o.width;
  wc.screenHeight = o.height;
  wc.dataDir = o.dataDir;
  wc.levelsDir = o.levelsDir;
  wc.headless = o.headless;
  wc.mouseActsAsTouch = o.touch;
  wc.platform = o.touch ? sb::RuntimePlatform::Android : sb::RuntimePlatform::LinuxPlayer;
  // Headless runs repeat themselves unless told otherwise; a child's game differs from run to run.
  wc.seed = o.seed ? *o.seed
                   : (o.headless ? 1u : static_cast<uint32_t>(Clock::now().time_since_epoch().count()));

  std::unique_ptr<sb::Backend> backend;
  if (o.headless) {
    backend = sb::MakeHeadlessBackend(o.width, o.height);
  } else {
    sb::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.touch = o.touch;
    wo.releaseUploadedPixels = true;  // one window for the whole run: pictures need no CPU copy once drawn
    try {
      backend = sb::MakeWindowBackend(wo);
    } catch (const std::exception& e) {
      std::cerr << "starblocks: " << e.what() << "\n";
      return 1;
    }
  }
  // The run's state lives on the heap: in a browser the page's animation frames call Frame() after Main returns.
  auto run = std::make_unique<Run>();
  run->o = o;
  run->be = backend.get();
  run->world = std::make_unique<sb::World>(wc, std::move(backend));
  sb::Input::SetMouseActsAsTouch(o.touch);
  if (!o.headless) {
    // A window run is a child's game: its log is kept in the data folder too, for a parent's bug report.
    sb::LogFile::Start(sb::Application::persistentDataPath(), StartLine());
  }
  scenes::RegisterGameScenes();

  std::unique_ptr<Driver>& driver = run->driver;
  if (o.autoplay) {
    driver = MakeAutoplayer(*o.autoplay, wc.seed);
  } else if (!o.script.empty()) {
    driver = MakeScriptPlayer(o.script, error);
    if (!driver) {
      std::cerr << "starblocks: " << error << "\n";
      return 1;
    }
  }

  if (!o.playAs.empty()) {
    if (!scenes::StartPlayAsTyped(o.playAs, error)) {
      std::cerr << "starblocks: " << error << "\n";
      return 2;
    }
  } else if (o.editor) {
    scenes::StartEditor();
  } else if (!o.playLevel.empty()) {
    if (!scenes::PlayMadeLevel(o.playLevel, error)) {
      std::cerr << "starblocks: cannot play the level file '" << o.playLevel << "': " << error << "\n";
      return 2;
    }
  } else if (o.benchScene) {
    // The measuring scene, in a slot of its own so that it stays reachable whatever the first scene becomes.
    sb::SceneManager::Register(kBenchSceneIndex, "RendererBench", scenes::BuildStandInScene);
    sb::SceneManager::LoadScene(kBenchSceneIndex);
  } else {
    sb::SceneManager::LoadScene(0);
  }

  if (o.quality) {
    sb::QualitySettings::SetQualityStep(*o.quality);
    sb::Debug::Log("Quality: step " + std::to_string(*o.quality) + " (fixed by --quality)");
  } else if (!o.screenshot.empty()) {
    // A screenshot is taken to look at the game: it shows the full look, however slowly the frames come.
    sb::Debug::Log("Quality: step 0 (kept for the screenshot; --quality N shows another step)");
  } else if (!o.headless) {
    run->adaptive = std::make_unique<sb::AdaptiveQuality>();
  }
  run->frameMs.reserve(o.frames ? static_cast<size_t>(*o.frames) : 4096);
  run->start = Clock::now();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its animation frames; the run ends with the page, or when a driver or
  // the frame count says so.
  Run* r = run.release();
  emscripten_set_main_loop_arg(
      [](void* p) {
        auto* self = static_cast<Run*>(p);
        if (self->Frame()) return;
        emscripten_cancel_main_loop();
        self->Finish();
        EM_ASM({ if (Module.sbRunEnded) Module.sbRunEnded(); });
      },
      r, 0, 1);
  return 0;
#else
  while (run->Frame()) {
  }
  return run->Finish();
#endif
}

}  // namespace app
