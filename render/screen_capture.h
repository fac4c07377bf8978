// A render target of back-buffer size into which the whole frame is drawn outside the
// normal frame: the overlay effects' screen shot and the source image of bloom.
#pragma once
#include "platform/gfx/device.h"

class Renderer;

class CScreenCapture {
 public:
  CScreenCapture() = default;
  ~CScreenCapture() { Release(); }
  CScreenCapture(const CScreenCapture&) = delete;
  CScreenCapture& operator=(const CScreenCapture&) = delete;

  // Makes the target anew at the renderer's back-buffer size (the previous one goes
  // first). False without a device or when the device refuses.
  bool Create(Renderer& renderer);
  void Release();
  // Draws the whole frame into the target, cleared with the background colour, without
  // presenting. False when there is no target.
  bool Shoot(Renderer& renderer);
  // True while Shoot is drawing: whatever samples the target must not draw then.
  bool Shooting() const { return shooting_; }

  gfx::Texture texture;
  int width = 0, height = 0;

 private:
  gfx::Device* device_ = nullptr;
  bool shooting_ = false;
};
