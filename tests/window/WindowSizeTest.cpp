// The window is laid out for the picture it really shows: after a change to full screen (which nothing carries
// out when no window manager runs, as under a bare virtual display) the screen size is the drawable's own.
#include <gtest/gtest.h>

#include "platform/Platform.hpp"

#include <memory>

namespace sb {
bool GlxDrawableSize(int& width, int& height);

namespace {

TEST(WindowSize, FullScreenLeavesTheScreenSizeAtTheDrawablesRealSize) {
  WorldConfig cfg;
  cfg.screenWidth = 400;
  cfg.screenHeight = 300;
  cfg.headless = false;
  WindowOptions o;
  o.width = 400;
  o.height = 300;
  World world(cfg, MakeWindowBackend(o));
  world.Step();
  for (bool on : {true, false, true}) {
    world.pendingInput().KeyDown(KeyCode::F11);
    world.Step();
    world.pendingInput().KeyUp(KeyCode::F11);
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_EQ(Screen::fullScreen(), on);
    int w = 0, h = 0;
    if (!GlxDrawableSize(w, h)) GTEST_SKIP() << "no GLX drawable to compare with";
    EXPECT_EQ(Screen::width(), w) << (on ? "full screen" : "window");
    EXPECT_EQ(Screen::height(), h) << (on ? "full screen" : "window");
  }
}

}  // namespace
}  // namespace sb
