/*
 * Holds one render target, made at the back buffer size on the renderer's current device, and
 * renders the scene into it on request. Shoot refuses once the renderer's device changes, and the
 * shooting flag blocks a nested shot.
 */
#include "render/screen_capture.h"

#include "render/renderer.h"

bool CScreenCapture::Create(Renderer& renderer) {
  Release();
  gfx::Device* device = renderer.Device();
  if (!device || renderer.width <= 0 || renderer.height <= 0) return false;
  texture = device->CreateRenderTarget(renderer.width, renderer.height);
  if (!texture) return false;
  device_ = device;
  width = renderer.width;
  height = renderer.height;
  return true;
}

void CScreenCapture::Release() {
  if (texture && device_) device_->DestroyTexture(texture);
  texture = {};
  device_ = nullptr;
  width = height = 0;
}

bool CScreenCapture::Shoot(Renderer& renderer) {
  if (!texture || shooting_ || renderer.Device() != device_) return false;
  shooting_ = true;
  renderer.RenderSceneToTexture(texture);
  shooting_ = false;
  return true;
}
