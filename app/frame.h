// Frame: what outlives scenes. Constructed before main (before Scene, app/globals.cpp)
// and destroyed after it.
//
// What the Frame holds itself, in member order:
//   gui                   the global screen layer (GUI)
//   window, renderer      the shell's window (none when headless) and the renderer
//   input                 keyboard, joystick and key filters
//   paused, quitRequested the Pause key's global pause and the posted quit message
//   globalAnimations      the global 2D animations (GAnim2D, effects/animation.h): drawn
//                         after the global UI, kept across scenes
//   player                the player's resource stocks (world/player_resources.h)
//   bloom                 the bloom effect (scenefx/bloom.h): the frame consults it;
//                         released with the renderer, before its device
//   dev                   the developer overlay (devtools/overlay.h): drawn last on
//                         every frame while shown; its step controls hold ticks back;
//                         released with the renderer
// Process-wide state that lives with its subsystem, not here:
//   CommandArgs           script::commandArgs (script/task.h)
//   extra global variables, global input table, record file, global script and its
//                         main task: script_host (script/host.h)
// The debug link is the shell's (shell/report.h). The sound system is a global of its
// own (g_sound, constructed after the Scene and shut down first).
#pragma once
#include <memory>

#include "audio/sound_system.h"
#include "devtools/overlay.h"
#include "gui/ui_layer.h"
#include "input/input_device.h"
#include "effects/animation.h"
#include "platform/window.h"
#include "render/renderer.h"
#include "scenefx/bloom.h"
#include "world/player_resources.h"

struct Frame {
  Frame();
  ~Frame();
  void ReleaseRenderer();
  // Clears the GUI layer, then releases the renderer, the window, the debug link and the
  // input devices, in that order; safe to repeat.
  // The Scene must have been released first (Scene::Release).
  void Shutdown();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  gui::UILayer gui{"GUI"};                   // the global screen layer; lives until exit
  std::unique_ptr<platform::Window> window;  // none when headless
  std::unique_ptr<Renderer> renderer;        // g_pD3DRenderer points at it
  input::InputDevice input;                  // keyboard, joystick, key filters
  bool paused = false;                       // the Pause key's global pause
  bool quitRequested = false;                // the quit message has been posted
  effects::CAnimationSet globalAnimations;   // released with the renderer, before its device
  PlayerResources player;                    // whole run; only scripts change it
  CBloom bloom;                              // off until Bloom.Open
  devtools::DevOverlay dev;                  // the developer overlay (F12, --dev); released with the renderer
};

extern Frame g_frame;
// The sound system: constructed after Scene, shut down first (app/globals.cpp).
extern audio::CSoundSystem g_sound;

// Posts the quit message: the loop ends after the current message or step.
void RequestQuit();
