// The headless backend: a virtual screen, a fixed 1/60 s frame, no window, GPU or audio device.
// Input arrives only through the world's pending input, exactly as the window backend's events do.
#include "platform/Backend.hpp"

namespace sb {

namespace {
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int w, int h, float dpi) : width_(w > 0 ? w : 1), height_(h > 0 ? h : 1), dpi_(dpi) {}
  bool PollEvents(InputFrame&) override { return true; }
  double FrameSeconds() override {
    ++frames_;
    return kStep;
  }
  double WallSeconds() override { return frames_ * kStep; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  float dpi() const override { return dpi_; }
  bool headless() const override { return true; }
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  void Resize(int w, int h) override {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }
  bool fullScreen() const override { return fullScreen_; }

 private:
  static constexpr double kStep = 1.0 / 60.0;
  int width_, height_;
  float dpi_;
  long frames_ = 0;
  bool fullScreen_ = false;
};
}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height, float dpi) {
  return std::make_unique<HeadlessBackend>(width, height, dpi);
}

}  // namespace sb
