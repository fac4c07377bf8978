// Texture entries (a file name and the texture loaded from it) and the shared texture
// list through which 3D models share textures by file name.
#pragma once
#include <string>
#include <string_view>

#include "platform/gfx/device.h"
#include "render/array_list.h"

class CTexture {
 public:
  static constexpr std::string_view kClassName = "CTexture";

  CTexture() = default;
  ~CTexture() { Release(); }
  CTexture(CTexture&& other) noexcept { *this = std::move(other); }
  CTexture& operator=(CTexture&& other) noexcept;
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  // Loads fileName (relative to the current directory, or absolute) on device,
  // releasing the previous texture first. On failure warns "cant open tex file :" +
  // name and keeps no texture. False without a device or a name.
  bool Load(gfx::Device* device);
  void Release();
  bool IsLoaded() const { return static_cast<bool>(texture); }

  std::string fileName;  // as given, never resolved or case-folded
  gfx::Texture texture;  // none when missing: draws untextured
  int width = 0, height = 0;

 private:
  gfx::Device* device_ = nullptr;  // the device that owns texture
};

// One list for the whole program; entries are never removed before exit, so the
// returned pointers stay valid. Names compare byte for byte.
class CTextureList {
 public:
  static constexpr std::string_view kClassName = "CTextureList";

  explicit CTextureList(gfx::Device* device = nullptr) : device(device) {}

  // The entry for fileName, loading the file on first use only (a failed load keeps
  // its entry with no texture). Empty name: warning and null.
  CTexture* AddTexture(std::string_view fileName);
  // Releases every texture; call before the device goes.
  void Clear() { entries.Clear(); }

  gfx::Device* device;
  ArrayList<CTexture> entries{kClassName, "textures"};
};
