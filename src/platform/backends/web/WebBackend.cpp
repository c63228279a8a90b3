// The browser backend: a WebGL 2 context on the page's canvas, the page's mouse, wheel, touch and keyboard events
// mapped into the platform's input (screen origin bottom left, in the canvas's device pixels), the canvas kept at
// the page's size and pixel density, and frames driven by the browser's animation frames (the program's run loop
// hands each frame to the browser; see app/App.cpp). Sound is the toolchain's OpenAL (platform/audio).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/Backend.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/ui/Ui.hpp"

namespace sb {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMostPixels = 1920.0 * 1080.0;

// The browser's name of a key, as the game names it ("ArrowUp" is "up", "Enter" is "return").
KeyCode MapKey(const char* key) {
  const std::string k = key;
  static const std::map<std::string, std::string> kNames = {
      {"Escape", "escape"}, {"Enter", "return"}, {"Backspace", "backspace"}, {" ", "space"},
      {"Tab", "tab"},       {"Delete", "delete"}, {"ArrowUp", "up"},         {"ArrowDown", "down"},
      {"ArrowLeft", "left"}, {"ArrowRight", "right"}, {"Home", "home"},      {"End", "end"},
      {"F11", "f11"},       {"F12", "f12"}};
  if (auto it = kNames.find(k); it != kNames.end()) return KeyFromName(it->second);
  if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0])))
    return KeyFromName(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(k[0])))));
  return KeyCode::None;
}

// One letter typed: the key's name is the letter itself (one code point of UTF-8), not "Shift" or "F5".
bool IsTypedLetter(const char* key) {
  const auto* s = reinterpret_cast<const unsigned char*>(key);
  if (!s[0]) return false;
  size_t len = s[0] < 0x80 ? 1 : (s[0] >> 5) == 6 ? 2 : (s[0] >> 4) == 14 ? 3 : (s[0] >> 3) == 30 ? 4 : 0;
  return len > 0 && std::strlen(key) == len && s[0] >= 0x20;
}

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WindowOptions& o) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;  // a tablet's battery lasts the lesson
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) throw std::runtime_error("this browser offers no WebGL 2, which the game needs");
    emscripten_webgl_make_context_current(context_);
    UpdateSize();
    renderer_ = std::make_unique<gl::GlRenderer>();
    renderer_->SetReleaseUploadedPixels(o.releaseUploadedPixels);

    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnWheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnKey);
    // The canvas takes no right-click menu: the right button turns the model.
    EM_ASM({
      var c = document.querySelector('#canvas');
      if (c) c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    });
    start_ = emscripten_get_now();
    lastFrame_ = start_;
  }

  ~WebBackend() override {
    if (attachedTo_ && World::current() == attachedTo_) attachedTo_->render = nullptr;
    renderer_.reset();
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
  }

  bool PollEvents(InputFrame& frame) override {
    AttachRenderer();
    UpdateSize();
    for (auto& e : pending_.events) frame.events.push_back(std::move(e));
    pending_.events.clear();
    return true;  // a page is closed by the browser, never by the game
  }

  double FrameSeconds() override {
    const double now = emscripten_get_now();
    const double dt = frames_++ == 0 ? 1.0 / 60.0 : (now - lastFrame_) / 1000.0;
    lastFrame_ = now;
    // A tab in the background gets no frames: the game goes on from where it was, not a minute later.
    return std::clamp(dt, 0.0, 0.1);
  }
  double WallSeconds() override { return (emscripten_get_now() - start_) / 1000.0; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  float dpi() const override { return dpi_; }
  bool headless() const override { return false; }

  // The browser shows the frame when the animation frame returns, at the display's own rate.
  void Present(int, int) override {
    if (!firstFrameShown_ && !renderer_->stats().empty) {
      firstFrameShown_ = true;
      // The page's clock starts when the page starts loading.
      Debug::Log("Window: first frame on screen " + std::to_string(static_cast<int>(emscripten_get_now())) +
                 " ms after start");
      EM_ASM({ if (Module.sbFirstFrame) Module.sbFirstFrame(); });
    }
  }

  void SetFullScreen(bool on) override {
    if (on) {
      EmscriptenFullscreenStrategy s{};
      s.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
      s.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
      s.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
      fullScreen_ = emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &s) == EMSCRIPTEN_RESULT_SUCCESS;
    } else {
      emscripten_exit_fullscreen();
      fullScreen_ = false;
    }
  }
  bool fullScreen() const override { return fullScreen_; }

  bool Screenshot(const std::string& path) override {
    if (World* w = World::current(); w && attachedTo_ == w) renderer_->Render(*w, width_, height_);
    std::vector<uint8_t> px = gl::ReadPixelsTopDown(0, 0, width_, height_);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return WritePng(path, width_, height_, px);
  }

 private:
  void AttachRenderer() {
    World* w = World::current();
    if (!w || w == attachedTo_ || w->backend() != this) return;
    if (!w->render) w->render = [this] { renderer_->Render(*World::current(), width_, height_); };
    attachedTo_ = w;
  }

  // The canvas holds as many pixels as it covers on the screen, up to about a full-HD screen's worth: a phone
  // of three pixels to the point draws at a little under that, sharp enough and far lighter to fill.
  void UpdateSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW_ = std::max(1.0, cssW);
    cssH_ = std::max(1.0, cssH);
    double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const double most = std::sqrt(kMostPixels / (cssW_ * cssH_));
    ratio = std::max(std::min(1.0, most), std::min(ratio, most));
    const int w = std::max(1, static_cast<int>(std::lround(cssW_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH_ * ratio)));
    if (w != width_ || h != height_) {
      emscripten_set_canvas_element_size(kCanvas, w, h);
      width_ = w;
      height_ = h;
    }
    dpi_ = static_cast<float>(96.0 * ratio);
  }

  // A point of the canvas (CSS pixels from its top left) as screen pixels from the bottom left.
  Vector2 ToScreen(double x, double y) const {
    const double sx = width_ / cssW_, sy = height_ / cssH_;
    return {static_cast<float>(x * sx), static_cast<float>((cssH_ - y) * sy)};
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    const Vector2 p = b->ToScreen(e->targetX, e->targetY);
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (button < 0) return EM_FALSE;
        b->down_ |= 1 << button;
        b->pending_.MouseDown(p, button);
        EM_ASM({ if (Module.sbUserGesture) Module.sbUserGesture(); });
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        // Released anywhere on the page, for a press that began on the canvas.
        if (button < 0 || !(b->down_ & (1 << button))) return EM_FALSE;
        b->down_ &= ~(1 << button);
        b->pending_.MouseUp(p, button);
        return EM_TRUE;
      default:
        b->pending_.MouseMove(p);
        return EM_FALSE;
    }
  }

  static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    // Lines and pages are counted as steps; pixels as a hundred to the step, as a desktop wheel moves.
    double steps = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0 : e->deltaY;
    if (steps != 0) b->pending_.Scroll(static_cast<float>(-steps));  // the page's down is towards the user
    return EM_TRUE;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vector2 p = b->ToScreen(t.targetX, t.targetY);
      const bool begins = type == EMSCRIPTEN_EVENT_TOUCHSTART;
      const int id = b->FingerId(t.identifier, begins);
      if (id < 0) continue;
      if (begins) {
        b->pending_.TouchDown(id, p);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        b->pending_.TouchMove(id, p);
      } else {
        b->pending_.TouchUp(id, p);
        b->fingers_.erase(t.identifier);
      }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) EM_ASM({ if (Module.sbUserGesture) Module.sbUserGesture(); });
    return EM_TRUE;  // no page scrolling or zooming under the child's fingers
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;  // the browser's own shortcuts
    const KeyCode k = MapKey(e->key);
    const bool typing = Ui::focusedInputField() != nullptr;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
      EM_ASM({ if (Module.sbUserGesture) Module.sbUserGesture(); });
      if (typing && IsTypedLetter(e->key)) b->pending_.Text(e->key);
      if (k == KeyCode::None) return typing ? EM_TRUE : EM_FALSE;
      if (e->repeat && k != KeyCode::Backspace) return EM_TRUE;
      if (k == KeyCode::F11) b->SetFullScreen(!b->fullScreen_);
      b->pending_.KeyDown(k);
      return EM_TRUE;
    }
    if (k == KeyCode::None) return EM_FALSE;
    b->pending_.KeyUp(k);
    return EM_TRUE;
  }

  // Small stable ids for fingers, lowest free first, as long as the finger is down.
  int FingerId(long f, bool down) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!down) return -1;
    int id = 0;
    for (;; ++id) {
      bool used = false;
      for (auto& [k, v] : fingers_) used = used || v == id;
      if (!used) break;
    }
    fingers_[f] = id;
    return id;
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<gl::GlRenderer> renderer_;
  World* attachedTo_ = nullptr;
  InputFrame pending_;  // events of the page, kept until the next frame takes them
  int width_ = 0, height_ = 0;
  double cssW_ = 1, cssH_ = 1;
  float dpi_ = 96;
  bool fullScreen_ = false;
  bool firstFrameShown_ = false;
  int down_ = 0;
  long frames_ = 0;
  double start_ = 0, lastFrame_ = 0;
  std::map<long, int> fingers_;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  return std::make_unique<WebBackend>(options);
}

}  // namespace sb
