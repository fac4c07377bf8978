/*
 * Exercises the window event handler on the shared globals g_frame, g_scene and g_settings.
 * HandleEvent turns key, quit and mouse events into g_frame's pause and quit flags and into the
 * scene's selection box. ToInputEvent turns a platform event into the optional input event a
 * recording keeps. Because every test writes to these globals, each one resets or restores what it
 * changed before it ends.
 */
#include <gtest/gtest.h>

#include "app/bind.h"
#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"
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
    // Both flags are cleared before each case so that an expectation sees only this event's
    // effect, not one left by the previous case.
    g_frame.paused = false;
    g_frame.quitRequested = false;
    HandleEvent(c.event);
    EXPECT_EQ(g_frame.paused, c.paused) << c.name;
    EXPECT_EQ(g_frame.quitRequested, c.quit) << c.name;
  }
  // Pause toggles rather than sets: starting from paused, the same key clears the flag.
  g_frame.paused = true;
  HandleEvent({EventType::KeyDown, Key::Pause});
  EXPECT_FALSE(g_frame.paused);  // pressed again: resumes
  // Leaves the shared frame with no quit request for any later test.
  g_frame.quitRequested = false;
}

}  // namespace

namespace {

// Only the type and position are filled in; every other field keeps Event's default.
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
  // Binding links the global frame and scene so that mouse events reach g_scene's selection box;
  // UnbindSubsystems at the end undoes it.
  BindSubsystems(g_frame, g_scene);
  g_scene.logicPaused = true;
  g_scene.selectionBox.SetEnable(true);
  g_scene.selectedFormations = {3};
  HandleEvent(Mouse(EventType::LeftDown, 300, 200));
  EXPECT_TRUE(g_scene.selectionBox.dragging);
  HandleEvent(Mouse(EventType::MouseMove, 120, 80));
  // Update runs with logic paused, so the box's own step is skipped; the drag and the x1 of 120
  // taken from the move event must survive it.
  g_scene.Update();
  EXPECT_TRUE(g_scene.selectionBox.dragging);
  EXPECT_EQ(g_scene.selectionBox.x1, 120);
  // The release at (100, 50) ends the drag: x0 takes the release's 100, y1 keeps the press's 200,
  // and the earlier selection of formation 3 is cleared.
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

namespace {

// What a recording keeps of each window event: mouse points on the virtual screen, the
// wheel's direction, Pause and Shift+Escape; nothing of focus changes or other keys.
TEST(WindowProc, InputEventsAsRecorded) {
  using platform::Event;
  using platform::EventType;
  using K = input::InputEvent;
  // The window size is saved and set to 800 x 600 so that client points must be scaled onto the
  // 640 x 480 virtual screen; the size is restored at the end.
  const int w = g_settings.width, h = g_settings.height;
  g_settings.width = 800;
  g_settings.height = 600;
  Event wheel{EventType::Wheel};
  wheel.wheel = -1;
  // Points scale by 640/800 and 480/600. (400, 300) becomes (320, 240), and (799, 599) becomes
  // 639.2 and 479.2, kept as 639 and 479. The wheel keeps its -1 direction, and std::nullopt means
  // the event is not recorded.
  struct Case {
    const char* name;
    Event event;
    std::optional<K> recorded;
  } cases[] = {
      {"move", Mouse(EventType::MouseMove, 400, 300), K{K::Move, 320, 240}},
      {"left down", Mouse(EventType::LeftDown, 799, 599), K{K::LeftDown, 639, 479}},
      {"left up", Mouse(EventType::LeftUp, 0, 0), K{K::LeftUp, 0, 0}},
      {"right down", Mouse(EventType::RightDown, 100, 50), K{K::RightDown, 80, 40}},
      {"wheel", wheel, K{K::Wheel, -1, 0}},
      {"pause", {EventType::KeyDown, platform::Key::Pause}, K{K::Pause}},
      {"shift+escape", {EventType::KeyDown, platform::Key::Escape, true}, K{K::Quit}},
      {"closing the window", {EventType::Quit}, K{K::Quit}},
      {"escape alone", {EventType::KeyDown, platform::Key::Escape, false}, std::nullopt},
      {"focus lost", {EventType::Deactivate}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ToInputEvent(c.event), c.recorded) << c.name;
  // Puts back the size saved above so later tests see the original settings.
  g_settings.width = w;
  g_settings.height = h;
}

}  // namespace
