#include "app/frame.h"

#include "shell/report.h"

Frame::Frame() = default;

Frame::~Frame() { Shutdown(); }

void Frame::Shutdown() {
  // The GUI layer's texture goes with the renderer's device: clear it first. Then the
  // renderer, the window, the debug link and the input devices.
  gui.Clear();
  ReleaseRenderer();
  window.reset();
  report::CloseLink();
  input.Release();
}

void RequestQuit() { g_frame.quitRequested = true; }

void Frame::ReleaseRenderer() {
  // What was made on the device goes before it.
  globalAnimations.Release();
  bloom.Release();
  dev.Release();
  g_pD3DRenderer = nullptr;
  renderer.reset();
}
