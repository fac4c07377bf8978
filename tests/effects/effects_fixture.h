// What the effect tests share: a renderer as g_pD3DRenderer (null device unless a test
// brings its own), a temporary folder for group files and sheets, and captured reports.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "render/renderer.h"
#include "render_text/report_capture.h"
#include "support/temp_root.h"

// A renderer over device (owned), made current for the test's life.
class CurrentRenderer {
 public:
  explicit CurrentRenderer(std::unique_ptr<gfx::Device> device) {
    r.device = std::move(device);
    r.textures.device = r.device.get();
    r.width = r.device->Width();
    r.height = r.device->Height();
    r.SetDefaultRenderStates();
    g_pD3DRenderer = &r;
  }
  // Borrows a device (a suite's shared GL device); it stays with its owner.
  explicit CurrentRenderer(gfx::Device* borrowed) : CurrentRenderer(std::unique_ptr<gfx::Device>(borrowed)) {
    borrowed_ = true;
  }
  ~CurrentRenderer() {
    if (borrowed_) (void)r.device.release();
    g_pD3DRenderer = nullptr;
  }
  gfx::Device& Device() { return *r.device; }

  Renderer r;

 private:
  bool borrowed_ = false;
};

// A folder of data files; sheets are PNG images of w x h filled by a function of (x, y).
class EffectFiles {
 public:
  void Write(const std::string& relative, const std::string& text) const { root.Write(relative, text); }
  template <typename F>
  void Sheet(const std::string& relative, int w, int h, F argbAt) const {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t c = argbAt(x, y);
        uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = (c >> 16) & 255, p[1] = (c >> 8) & 255, p[2] = c & 255, p[3] = c >> 24;
      }
    root.Write(relative, "");
    ASSERT_TRUE(gfx::WritePng(root.Path() + "/" + relative, w, h, rgba));
  }
  std::string Dir(const std::string& relative = "") const { return root.Path() + "/" + relative; }

  TempRoot root;
};
