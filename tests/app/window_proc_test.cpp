#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/window_proc.h"

namespace {

TEST(WindowProc, KeysPauseAndQuit) {
  using platform::Event;
  using platform::EventType;
  using platform::Key;
  struct Case {
    const char* name;
    Event event;
    bool paused, quit;
  } cases[] = {
      {"Pause toggles the pause", {EventType::KeyDown, Key::Pause}, true, false},
      {"Escape alone does nothing", {EventType::KeyDown, Key::Escape, false}, false, false},
      {"Shift+Escape quits", {EventType::KeyDown, Key::Escape, true}, false, true},
      {"other keys do nothing", {EventType::KeyDown, Key::Other, true}, false, false},
      {"closing the window quits", {EventType::Quit}, false, true},
      {"switching away does not pause", {EventType::Deactivate}, false, false},
  };
  for (const auto& c : cases) {
    g_frame.paused = false;
    g_frame.quitRequested = false;
    HandleEvent(c.event);
    EXPECT_EQ(g_frame.paused, c.paused) << c.name;
    EXPECT_EQ(g_frame.quitRequested, c.quit) << c.name;
  }
  g_frame.paused = true;
  HandleEvent({EventType::KeyDown, Key::Pause});
  EXPECT_FALSE(g_frame.paused);  // pressed again: resumes
  g_frame.quitRequested = false;
}

}  // namespace
