// The headless device: states and counters work, resources are handle numbers with sizes,
// nothing is drawn and read-back gives black.
#include <unordered_map>

#include "platform/gfx/device_base.h"

namespace gfx {
namespace {

// A headless device built on DeviceBase. Textures and render targets get handle numbers and have
// their sizes recorded in a map, so TextureSize and SetRenderTarget can report dimensions. Buffers
// and programs take numbers from the same counter but keep no record. Draw calls only pass a
// primitive count to CountDraw, and Present calls EndFrameStats. ReadPixels returns an opaque
// black image.
class NullDevice final : public DeviceBase {
 public:
  explicit NullDevice(const DeviceDesc& d) : DeviceBase(d) {}

  void Clear(bool, bool, bool, uint32_t, float, uint8_t) override {}
  bool Present() override {
    EndFrameStats();
    return true;
  }
  // The x and y arguments are ignored. The buffer is zero-filled, then every fourth byte (alpha)
  // is set to 255, so a 2x1 read gives 0,0,0,255,0,0,0,255. A non-positive size returns false and
  // leaves rgba untouched.
  bool ReadPixels(int, int, int w, int h, std::vector<uint8_t>& rgba) override {
    if (w <= 0 || h <= 0) return false;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
  }

  Texture CreateTexture(int w, int h, std::span<const uint8_t>) override { return NewTexture(w, h); }
  void UpdateTexture(Texture, int, int, int, int, std::span<const uint8_t>) override {}
  Texture CreateRenderTarget(int w, int h) override { return NewTexture(w, h); }
  // Erasing an unknown id does nothing. Afterwards TextureSize fails for that handle.
  void DestroyTexture(Texture t) override { sizes_.erase(t.id); }
  bool TextureSize(Texture t, int& w, int& h) const override {
    auto it = sizes_.find(t.id);
    if (it == sizes_.end()) return false;
    w = it->second.first;
    h = it->second.second;
    return true;
  }
  // A falsy handle, or one with no recorded size (never created or already destroyed), leaves the
  // target size at 0x0.
  void SetRenderTarget(Texture t) override {
    int w = 0, h = 0;
    if (t && TextureSize(t, w, h)) {
      targetWidth_ = w;
      targetHeight_ = h;
    } else {
      targetWidth_ = targetHeight_ = 0;
    }
  }
  void SetTexture(int, Texture) override {}

  // next_ starts at 0 and is pre-incremented, so the first handle of any kind is 1. Because
  // textures, buffers and programs share the counter, two live handles never get the same number.
  Buffer CreateVertexBuffer(size_t, bool, const void*) override { return {++next_}; }
  Buffer CreateIndexBuffer(size_t, bool, const uint16_t*) override { return {++next_}; }
  void UpdateBuffer(Buffer, size_t, const void*, size_t) override { ++stats_.bufferUpdates; }
  void DestroyBuffer(Buffer) override {}

  void DrawIndexed(Primitive, Layout, Buffer, Buffer, int, int, int n) override { CountDraw(n); }
  void Draw(Primitive, Layout, Buffer, int, int n) override { CountDraw(n); }
  // n is the index count, or the vertex count when there are no indices. Six indices count 2
  // primitives as a TriangleList, 3 as a LineList, and 4 for any other primitive.
  void DrawUser(Primitive p, Layout, const void*, int vertexCount, std::span<const uint16_t> idx) override {
    int n = idx.empty() ? vertexCount : static_cast<int>(idx.size());
    CountDraw(p == Primitive::TriangleList ? n / 3 : p == Primitive::LineList ? n / 2 : n - 2);
  }

  Program CreateProgram(const std::string&, const std::string&, std::string&) override { return {++next_}; }
  void DestroyProgram(Program) override {}
  // Every program returns the same empty list.
  const std::vector<ProgramConstant>& Constants(Program) const override { return noConstants_; }
  void SetProgram(Program) override {}
  void SetConstantFloat(Program, int, float) override {}
  void SetConstantVector(Program, int, const float*) override {}
  void SetConstantMatrix(Program, int, const Matrix&) override {}
  void SetSamplerStage(Program, int, int) override {}
  Program CreateShaderProgram(const TranslatedShader&, const TranslatedShader&, std::string&, ShaderStage&) override {
    return {++next_};
  }
  void SetRegisters(Program, ShaderStage, int, const float*, int) override {}

 private:
  // A non-positive size returns a default Texture without using a number from the counter.
  Texture NewTexture(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    Texture t{++next_};
    sizes_[t.id] = {w, h};
    return t;
  }

  uint32_t next_ = 0;
  std::unordered_map<uint32_t, std::pair<int, int>> sizes_;
  std::vector<ProgramConstant> noConstants_;
};

}  // namespace

std::unique_ptr<Device> CreateNullDevice(const DeviceDesc& desc) { return std::make_unique<NullDevice>(desc); }

}  // namespace gfx
