// The real SDL window, under the offscreen video driver (no display needed).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"
#include "support/env.h"

namespace {

TEST(Window, OpensAtTheClientSizeAsked) {
  SetEnv("SDL_VIDEODRIVER", "offscreen", false);
  if (!platform::InitVideo()) GTEST_SKIP() << "no SDL video driver";
  {
    platform::Window w;
    // The client size is checked as right and bottom, with 640 by 480 asked at creation and 800 by
    // 600 after resizing.
    ASSERT_TRUE(w.Create("Orvane", 640, 480, false));
    platform::Rect c = w.ClientRect();
    EXPECT_EQ(c.right, 640);
    EXPECT_EQ(c.bottom, 480);
    w.SizeClient(800, 600);
    c = w.ClientRect();
    EXPECT_EQ(c.right, 800);
    EXPECT_EQ(c.bottom, 600);
    platform::Event e;
    // Pending events are drained while the window is still alive.
    while (w.PollEvent(e)) {
    }
  }
  // This call comes after the inner block, so the window is destroyed before video shuts down.
  platform::QuitVideo();
}

}  // namespace
