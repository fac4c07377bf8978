// A renderer around a test's shared device, made the current renderer while it lives, for
// code that draws through g_pD3DRenderer (screen layers, the selection box).
#pragma once
#include "render/renderer.h"

struct CurrentRenderer {
  Renderer r;
  explicit CurrentRenderer(gfx::Device* d) {
    r.device.reset(d);
    r.SetDefaultRenderStates();
    g_pD3DRenderer = &r;
  }
  ~CurrentRenderer() {
    g_pD3DRenderer = nullptr;
    (void)r.device.release();  // the test owns the device
  }
  CurrentRenderer(const CurrentRenderer&) = delete;
  CurrentRenderer& operator=(const CurrentRenderer&) = delete;
};
