/*
 * Loads image files into device textures and shares them by file name. A CTexture owns one texture
 * together with the device that made it, and moving one hands that ownership over. CTextureList
 * keeps one entry per distinct name and tries to load each name once, whether or not the load
 * succeeds.
 */
#include "render/texture.h"

#include <string>

#include "data/config_file.h"
#include "platform/fs.h"
#include "platform/image.h"
#include "shell/report.h"

// A self-move does nothing. Otherwise the target's own texture is released first. The source is
// left with no texture and no device, so its destructor destroys nothing, while its width and
// height keep their values.
CTexture& CTexture::operator=(CTexture&& other) noexcept {
  if (this != &other) {
    Release();
    fileName = std::move(other.fileName);
    texture = other.texture;
    width = other.width;
    height = other.height;
    device_ = other.device_;
    other.texture = {};
    other.device_ = nullptr;
  }
  return *this;
}

void CTexture::Release() {
  if (texture && device_) device_->DestroyTexture(texture);
  texture = {};
  width = height = 0;
  device_ = nullptr;
}

bool CTexture::Load(gfx::Device* device) {
  // The old texture is released only after both checks pass, so a call without a device or a name
  // keeps it.
  if (!device || fileName.empty()) return false;
  Release();
  platform::Image image;
  const bool decoded = platform::LoadImageFile(fileName, image);
  if (decoded) texture = device->CreateTexture(image.width, image.height, image.rgba);
  // With a config watcher active, a file that decoded is read again and checked for damage; any
  // damage is only noted and does not fail the load.
  if (ConfigFile::Watcher* watcher = ConfigFile::CurrentWatcher(); watcher && decoded) {
    std::string bytes;
    platform::ReadWholeFile(fileName, bytes);
    if (std::string damage = platform::ImageDamage(bytes.data(), bytes.size()); !damage.empty())
      watcher->Noted(cfg::FullPath(fileName), 0, "damaged image: " + damage);
  }
  if (!texture) {
    // A file that is there but is no image this engine reads is told apart from a
    // missing one: the fix differs.
    const bool there = !decoded && platform::FileExists(fileName);
    report::Warning(kClassName, (there ? "cant decode tex file :" : "cant open tex file :") + fileName);
    return false;
  }
  // device_ is set only on success, so an entry whose load failed destroys nothing later.
  device_ = device;
  width = image.width;
  height = image.height;
  return true;
}

CTexture* CTextureList::AddTexture(std::string_view fileName) {
  if (fileName.empty()) {
    report::Warning(kClassName, "AddTexture do not accept Empty string param");
    return nullptr;
  }
  CTexture* found = nullptr;
  // Linear scan in which the first byte-identical name is reused whether or not it loaded, so a
  // name whose load failed is never loaded again.
  entries.ForEach([&](CTexture& t) {
    if (!found && t.fileName == fileName) found = &t;
  });
  if (found) return found;
  CTexture entry;
  entry.fileName = std::string(fileName);
  CTexture* stored = entries.Append(std::move(entry));
  stored->Load(device);
  return stored;
}
