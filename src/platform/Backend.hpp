// What a backend supplies to the world: events, the clock, the screen, and presenting a frame.
// The headless backend is a full backend: the same frame loop runs on it, with a fixed 1/60 s step.
#pragma once

#include "Input.hpp"

#include <memory>
#include <string>

namespace sb {

class Backend {
 public:
  virtual ~Backend() = default;
  // Move device events that arrived since the last call into `frame`. Returns false when the window closed.
  virtual bool PollEvents(InputFrame& frame) = 0;
  // Seconds this frame advances the clocks by (fixed 1/60 headless; measured in a window).
  virtual double FrameSeconds() = 0;
  virtual double WallSeconds() = 0;  // since start
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual float dpi() const = 0;
  virtual bool headless() const = 0;
  // After rendering: swap buffers and wait to pace the frame rate (nothing headless).
  virtual void Present(int targetFrameRate, int vSyncCount) { (void)targetFrameRate; (void)vSyncCount; }
  // Seconds the last Present slept to pace the frame rate (frame timing leaves it out).
  virtual double lastPacingWaitSeconds() const { return 0; }
  virtual void SetFullScreen(bool) {}
  // Hands a web address to the system's browser (true when it took it). Headless never opens anything.
  virtual bool OpenAddress(const std::string& address) { (void)address; return false; }
  // A new size for a virtual screen, as a window that was resized (headless only; a window follows its own).
  virtual void Resize(int width, int height) { (void)width; (void)height; }
  virtual bool fullScreen() const { return false; }
  // A scene is about to be built (its objects made and woken): nothing is drawn until the next frame's
  // rendering, so a window may use the time to ready its drawing (see GlRenderer::WarmUp).
  virtual void SceneBuildStarts() {}
  // Save the last frame as PNG (true on success). Headless has no pixels.
  virtual bool Screenshot(const std::string& path) { (void)path; return false; }
};

// A headless backend with a virtual screen.
std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height, float dpi = 96);

}  // namespace sb

namespace sb {
struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool touch = false;  // the mouse acts as a finger
  // Let the CPU copy of a picture go once it is uploaded, for pictures that allow it (Texture::keepPixels).
  // The game turns this on; it stays off where several windows come and go in one process (pixel tests),
  // because a second window's renderer would find nothing to upload.
  bool releaseUploadedPixels = false;
  std::string title = "Starblocks";
};
// A real window with a GL context, audio and the platform's data folder (backends/sdl).
// Throws std::runtime_error with a readable message when no window can be made.
std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options);
}  // namespace sb
