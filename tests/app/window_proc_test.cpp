#include <gtest/gtest.h>

#include "app/bind.h"
#include "app/frame.h"
#include "app/scene.h"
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

namespace {

platform::Event Mouse(platform::EventType type, int x, int y) {
  platform::Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

// With the scene's logic paused the box's step does not run, but a release inside the
// window still ends the drag. Points are mapped from 640 x 480 client pixels as they are.
TEST(WindowProc, SelectionBoxDragsThroughTheMouseEvenWhilePaused) {
  using platform::EventType;
  BindSubsystems(g_frame, g_scene);
  g_scene.logicPaused = true;
  g_scene.selectionBox.SetEnable(true);
  g_scene.selectedFormations = {3};
  HandleEvent(Mouse(EventType::LeftDown, 300, 200));
  EXPECT_TRUE(g_scene.selectionBox.dragging);
  HandleEvent(Mouse(EventType::MouseMove, 120, 80));
  g_scene.Update();
  EXPECT_TRUE(g_scene.selectionBox.dragging);
  EXPECT_EQ(g_scene.selectionBox.x1, 120);
  HandleEvent(Mouse(EventType::LeftUp, 100, 50));
  EXPECT_FALSE(g_scene.selectionBox.dragging);
  EXPECT_EQ(g_scene.selectionBox.x0, 100);
  EXPECT_EQ(g_scene.selectionBox.y1, 200);
  EXPECT_TRUE(g_scene.selectedFormations.empty());
  g_scene.selectionBox.SetEnable(false);
  g_scene.logicPaused = false;
  UnbindSubsystems();
}

}  // namespace
