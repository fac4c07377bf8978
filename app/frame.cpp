#include "app/frame.h"

#include "app/report.h"

Frame::Frame() = default;

Frame::~Frame() {
  // Renderer first, then the debug link, then the input devices; then the members.
  ReleaseRenderer();
  window.reset();
  report::CloseLink();
}

void RequestQuit() { g_frame.quitRequested = true; }

void Frame::ReleaseRenderer() {
  g_pD3DRenderer = nullptr;
  renderer.reset();
}
