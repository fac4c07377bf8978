#include "app/frame.h"

#include "shell/report.h"

Frame::Frame() = default;

Frame::~Frame() { Shutdown(); }

void Frame::Shutdown() {
  // Renderer first, then the window, the debug link and the input devices.
  ReleaseRenderer();
  window.reset();
  report::CloseLink();
}

void RequestQuit() { g_frame.quitRequested = true; }

void Frame::ReleaseRenderer() {
  // What was made on the device goes before it.
  globalAnimations.Release();
  g_pD3DRenderer = nullptr;
  renderer.reset();
}
