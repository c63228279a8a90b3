// The window backend: an SDL2 window with a GL 3.3 core context, device events mapped into the platform's
// input (screen origin bottom left), frame pacing at the target frame rate, the renderer, and screenshots.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Backend.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/ui/Ui.hpp"

namespace sb {

bool GlxDrawableSize(int& width, int& height);  // GlxSize.cpp

namespace {

KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_INSERT:
      return KeyCode::Insert;
    default:
      if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
      if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
      if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
      return KeyCode::None;
  }
}

// What to say when there is no display to open a window on: one line, with the two ways to run anyway.
constexpr const char* kNoDisplay =
    "there is no display to open a window on; run with --headless, or under a virtual display "
    "(xvfb-run -a starblocks ...)";

constexpr int kDisplayAttempts = 4;

// The drivers SDL falls back to when no display answers: they open nothing a person can see.
bool IsInvisibleDriver(const char* name) {
  if (!name) return true;
  for (const char* d : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(name, d) == 0) return true;
  return false;
}

// Whether a display can be reached at all: on X11 or Wayland systems one of their variables names it. A driver
// chosen by hand (SDL_VIDEODRIVER) is taken as it is.
bool DisplayNamed() {
#if defined(__linux__) || defined(__FreeBSD__)
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
#else
  return true;
#endif
}

// Seconds since this process started (the kernel's start time), for the first-frame figure.
double SecondsSinceProcessStart() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Field 22 (start time in clock ticks since boot) comes after the command name in parentheses.
  char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (char* tok = std::strtok(p + 1, " "); tok; tok = std::strtok(nullptr, " ")) {
    if (++field == 22) {
      start = std::strtoull(tok, nullptr, 10);
      break;
    }
  }
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  double now = ts.tv_sec + ts.tv_nsec * 1e-9;
  return now - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const WindowOptions& o) : touch_(o.touch) {
    // Touches arrive as touches and the mouse as the mouse; the platform maps one onto the other when asked.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool chosenByHand = chosen && *chosen;
    if (!chosenByHand && !DisplayNamed()) throw std::runtime_error(kNoDisplay);
    // SDL tries the display drivers in turn and, when none answers at once, settles on one that shows nothing.
    // With a display named, a moment's refusal (a busy display server) is tried again on the display's own
    // drivers before giving up; with none, nothing would ever be seen.
    for (int attempt = 0;; ++attempt) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (attempt < kDisplayAttempts && !chosenByHand) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        throw std::runtime_error(std::string("no window can be opened here (") + SDL_GetError() +
                                 "); run with --headless, or under a virtual display (xvfb-run -a starblocks ...)");
      }
      if (chosenByHand || !IsInvisibleDriver(SDL_GetCurrentVideoDriver())) break;
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (attempt >= kDisplayAttempts) throw std::runtime_error(kNoDisplay);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::clamp(o.width, 64, 16384), h = std::clamp(o.height, 64, 16384);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      std::string err = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error("the window could not be opened: " + err);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::string err = SDL_GetError();
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error("this machine offers no OpenGL 3.3 (" + err + ")");
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);
    fullScreen_ = o.fullscreen;
    UpdateSize();
    try {
      renderer_ = std::make_unique<gl::GlRenderer>();
      renderer_->SetReleaseUploadedPixels(o.releaseUploadedPixels);
    } catch (...) {
      SDL_GL_DeleteContext(context_);
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw;
    }
    // Text input (and a phone's on-screen keyboard) is on only while a text field has the focus.
    SDL_StopTextInput();
    start_ = Clock::now();
    lastFrame_ = start_;
    deadline_ = start_;
  }

  ~SdlBackend() override {
    FinishWarmUp();
    if (attachedTo_ && World::current() == attachedTo_) attachedTo_->render = nullptr;
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool PollEvents(InputFrame& frame) override {
    AttachRenderer();
    FollowTextFocus();
    // A change of size may arrive with no event (full screen without a window manager): look every frame.
    UpdateSize();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) frame.MouseMove(ToScreen(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                  : e.button.button == SDL_BUTTON_RIGHT  ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                         : -1;
          if (b < 0) break;
          Vector2 p = ToScreen(e.button.x, e.button.y);
          if (e.type == SDL_MOUSEBUTTONDOWN)
            frame.MouseDown(p, b);
          else
            frame.MouseUp(p, b);
          break;
        }
        case SDL_MOUSEWHEEL: {
          float steps = e.wheel.preciseY;
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
          if (steps != 0) frame.Scroll(steps);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          Vector2 p{e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
          int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
          if (id < 0) break;
          if (e.type == SDL_FINGERDOWN)
            frame.TouchDown(id, p);
          else if (e.type == SDL_FINGERMOTION)
            frame.TouchMove(id, p);
          else {
            frame.TouchUp(id, p);
            fingers_.erase(e.tfinger.fingerId);
          }
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          KeyCode k = MapKey(e.key.keysym.sym);
          if (k == KeyCode::None) break;
          bool down = e.type == SDL_KEYDOWN;
          // Held keys repeat only where repeating means something: rubbing out letters.
          if (down && e.key.repeat && k != KeyCode::Backspace) break;
          if (down)
            frame.KeyDown(k);
          else
            frame.KeyUp(k);
          break;
        }
        case SDL_TEXTINPUT:
          frame.Text(e.text.text);
          break;
        default:
          break;
      }
    }
    return open;
  }

  double FrameSeconds() override {
    auto now = Clock::now();
    double dt = frames_ == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    ++frames_;
    return dt;
  }

  double WallSeconds() override { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  int width() const override { return width_; }
  int height() const override { return height_; }
  float dpi() const override { return dpi_; }
  bool headless() const override { return false; }

  void Present(int targetFrameRate, int vSyncCount) override {
    FinishWarmUp();  // a frame that drew nothing still swaps on this thread
    if (vSyncCount != vsync_) {
      SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0);
      vsync_ = vSyncCount;
    }
    FollowTextFocus();  // a field focused in this frame's Updates takes the letters typed before the next
    // Before the first scene is in place a frame shows only the plain clear colour: the window waits for the
    // first frame with something in it, so the first picture a child sees is the scene.
    if (firstFrameShown_ || !renderer_->stats().empty) SDL_GL_SwapWindow(window_);
    static bool firstInProcess = true;  // the figure means something only for the program's first window
    if (!firstFrameShown_ && !renderer_->stats().empty) {
      firstFrameShown_ = true;
      double s = firstInProcess ? SecondsSinceProcessStart() : -1;
      firstInProcess = false;
      if (s >= 0)
        Debug::LogVerbose("Window: first frame on screen " + std::to_string(static_cast<int>(s * 1000)) + " ms after start");
    }
    // Pace to the target frame rate when the display does not: sleep until this frame's slot ends.
    lastWait_ = 0;
    auto now = Clock::now();
    if (vSyncCount <= 0 && targetFrameRate > 0) {
      auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
      deadline_ += period;
      if (deadline_ < now - period) deadline_ = now;  // fell far behind: start afresh, do not rush to catch up
      if (deadline_ > now) {
        std::this_thread::sleep_until(deadline_);
        lastWait_ = std::chrono::duration<double>(Clock::now() - now).count();
      }
    } else {
      deadline_ = now;
    }
  }
  double lastPacingWaitSeconds() const override { return lastWait_; }

  // From the start of a scene's build to the next frame's drawing nothing draws: the GL context goes to a
  // thread of its own, which readies the rasteriser's programs for the first frames (GlRenderer::WarmUp),
  // while this thread builds the scene, runs its first updates and paints the frame's pictures. The frame then
  // waits only for the programs that all of that did not already cover.
  void SceneBuildStarts() override {
    if (warming_.joinable() || !renderer_->warmUpLeft()) return;
    stopWarming_ = false;
    SDL_GL_MakeCurrent(window_, nullptr);
    warming_ = std::thread([this, w = width_, h = height_] {
      if (SDL_GL_MakeCurrent(window_, context_) != 0) return;
      try {
        renderer_->WarmUp(w, h, stopWarming_);
      } catch (const std::exception& e) {
        warmUpError_ = e.what();
      }
      SDL_GL_MakeCurrent(window_, nullptr);
    });
  }
  void FinishWarmUp() {
    if (!warming_.joinable()) return;
    stopWarming_ = true;
    warming_.join();
    SDL_GL_MakeCurrent(window_, context_);
    if (!warmUpError_.empty()) {
      Debug::LogWarning("Rendering: readying the drawing ahead failed (" + warmUpError_ + "); it is done as it comes");
      warmUpError_.clear();
    }
  }

  bool OpenAddress(const std::string& address) override { return SDL_OpenURL(address.c_str()) == 0; }
  void SetFullScreen(bool on) override {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
    UpdateSize();
  }
  bool fullScreen() const override { return fullScreen_; }

  bool Screenshot(const std::string& path) override {
    // The last frame, drawn once more into the back buffer and read before anything replaces it.
    FinishWarmUp();
    if (World* w = World::current(); w && attachedTo_ == w) renderer_->Render(*w, width_, height_);
    glFinish();
    glReadBuffer(attachedTo_ ? GL_BACK : GL_FRONT);
    std::vector<uint8_t> px = gl::ReadPixelsTopDown(0, 0, width_, height_);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no alpha to keep
    return WritePng(path, width_, height_, px);
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Starts SDL's text input when a text field takes the focus and stops it when none has it.
  void FollowTextFocus() {
    const bool want = Ui::focusedInputField() != nullptr;
    if (want == textInput_) return;
    if (want)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInput_ = want;
  }
  void AttachRenderer() {
    World* w = World::current();
    if (!w || w == attachedTo_ || w->backend() != this) return;
    if (!w->render)
      w->render = [this] {
        if (warming_.joinable()) {
          renderer_->PaintAhead(*World::current());
          FinishWarmUp();
        }
        renderer_->Render(*World::current(), width_, height_);
      };
    attachedTo_ = w;
  }

  // The size of the picture the window really shows, in pixels. Without a window manager a change to full
  // screen is never carried out, yet the window's own record already says the whole display: the X server's
  // drawable tells the truth. (False where the context is not a GLX one.)
  bool RealDrawableSize(int& w, int& h) const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcasecmp(driver, "x11") == 0 && GlxDrawableSize(w, h);
  }

  void UpdateSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    if (int rw = 0, rh = 0; context_ && RealDrawableSize(rw, rh) && (rw != width_ || rh != height_)) {
      // Window points follow the drawable in the same ratio as the window's record had them.
      const float sx = width_ > 0 ? static_cast<float>(winW_) / width_ : 1.0f;
      const float sy = height_ > 0 ? static_cast<float>(winH_) / height_ : 1.0f;
      width_ = rw;
      height_ = rh;
      winW_ = std::max(1, static_cast<int>(std::lround(rw * sx)));
      winH_ = std::max(1, static_cast<int>(std::lround(rh * sy)));
    }
    width_ = std::max(width_, 1);
    height_ = std::max(height_, 1);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
      dpi_ = ddpi * (winW_ > 0 ? static_cast<float>(width_) / winW_ : 1.0f);
    else
      dpi_ = 96.0f * (winW_ > 0 ? static_cast<float>(width_) / winW_ : 1.0f);
  }

  // Window points (origin top left) to screen pixels (origin bottom left) of the drawable.
  Vector2 ToScreen(int x, int y) const {
    float sx = winW_ > 0 ? static_cast<float>(width_) / winW_ : 1.0f;
    float sy = winH_ > 0 ? static_cast<float>(height_) / winH_ : 1.0f;
    return {x * sx, (winH_ - 1 - y) * sy};
  }

  // Small stable ids for fingers, lowest free first, as long as the finger is down.
  int FingerId(SDL_FingerID f, bool down) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!down) return -1;
    int id = 0;
    for (bool used = true; used; ++id) {
      used = false;
      for (auto& [k, v] : fingers_)
        if (v == id) used = true;
      if (!used) break;
    }
    fingers_[f] = id;
    return id;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<gl::GlRenderer> renderer_;
  World* attachedTo_ = nullptr;
  int width_ = 1, height_ = 1, winW_ = 1, winH_ = 1;
  float dpi_ = 96;
  bool fullScreen_ = false;
  bool touch_ = false;
  bool firstFrameShown_ = false;
  bool textInput_ = false;
  int vsync_ = 0;
  long frames_ = 0;
  double lastWait_ = 0;
  Clock::time_point start_, lastFrame_, deadline_;
  std::map<SDL_FingerID, int> fingers_;
  std::thread warming_;  // readies the drawing while a scene is built (see SceneBuildStarts)
  std::atomic<bool> stopWarming_{false};
  std::string warmUpError_;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  return std::make_unique<SdlBackend>(options);
}

}  // namespace sb
