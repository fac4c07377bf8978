// Frame: what outlives scenes. Constructed before main (before Scene) and destroyed
// after it; its destruction releases the renderer, the debug link and the input devices
// and saves the record file.
#pragma once
#include <memory>

#include "effects/animation.h"
#include "platform/window.h"
#include "render/renderer.h"

struct Frame {
  Frame();
  ~Frame();
  void ReleaseRenderer();
  // Releases the renderer, the window and the debug link, in that order; safe to repeat.
  void Shutdown();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Members in construction order; later subsystems fill their places.
  //   CommandArgs (32 script values)          -> script engine
  //   extra global variables                  -> script engine (record file)
  //   global input table (32 script values)   -> script engine
  //   global script and its main task         -> script engine
  //   GUI layer                               -> gui
  //   global 2D animation list                -> effects
  //   record file                             -> script engine (saved on destruction)
  //   player resource stocks                  -> world

  effects::CAnimationSet globalAnimations;  // GAnim2D: drawn after the GUI, kept across scenes

  // Process-wide state of the shell.
  std::unique_ptr<platform::Window> window;  // none when headless
  std::unique_ptr<Renderer> renderer;        // g_pD3DRenderer points at it
  bool paused = false;                       // the Pause key's global pause
  bool quitRequested = false;                // the quit message has been posted
};

extern Frame g_frame;

// Posts the quit message: the loop ends after the current message or step.
void RequestQuit();
