// Bloom: the whole frame is drawn into a source image, a glow image at half size is
// derived from it by the game's glow shader, and the combine shader blends both onto the
// back buffer. The four shader files are game data under "$\global\misc\Bloom\"; the
// engine fixes their paths, the samplers "SrcTex" and "GlowTex", the float constants
// below and the full-screen quad they are drawn with. One per program, process-wide.
#pragma once
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "render/screen_capture.h"
#include "render/shader_program.h"
#include "render/texture.h"

class Renderer;

class CBloom {
 public:
  // The script variables, in the order of the slots below.
  enum Value { kThreshold, kGlowWeight, kSrcWeight, kSizeX, kSizeY, kValueCount };

  CBloom() = default;
  ~CBloom() { Release(); }
  CBloom(const CBloom&) = delete;
  CBloom& operator=(const CBloom&) = delete;

  // Bloom.Open: builds the quad, the two images and both programs, and switches bloom
  // on only when all of it worked. The value lists start at 0 again; after a failure
  // nothing is left (no programs, no values).
  bool Open(Renderer& renderer);
  // Bloom.Close: off; the quad and the images go, the programs and their values stay.
  void Close();
  // Everything, the programs included (exit, or before the device goes).
  void Release();
  bool On() const { return on_; }

  // Draws the frame through the capture, the glow pass and the combine pass onto the
  // back buffer (the renderer presents it).
  void DrawFrame(Renderer& renderer);

  // A variable reads 0 and ignores writes while its constant is missing from the shader
  // or no value list exists yet.
  float Get(Value v) const;
  void Set(Value v, float value);

  CScreenCapture source;  // the whole frame, back-buffer size
  gfx::Texture glow;      // half of each side
  CTexture sourceEntry, glowEntry;  // what the samplers are bound to (handles only)
  CShaderProgram glowProgram, combineProgram;
  std::vector<ShaderValue> glowValues, combineValues;

 private:
  void ReleaseTargets();
  bool LoadPrograms(gfx::Device& device);
  void DrawQuad(gfx::Device& device, CShaderProgram& program, const std::vector<ShaderValue>& values);
  // The position of v's constant in its value list, or -1.
  int SlotIndex(Value v) const;

  bool on_ = false;
  gfx::Device* device_ = nullptr;
  gfx::Buffer quadVertices_, quadIndices_;
  int slots_[kValueCount] = {-1, -1, -1, -1, -1};
};

// The shader files, "$" paths.
inline constexpr std::string_view kBloomGlowVS = "$\\global\\misc\\Bloom\\Glow.VS";
inline constexpr std::string_view kBloomGlowPS = "$\\global\\misc\\Bloom\\Glow.PS";
inline constexpr std::string_view kBloomCombineVS = "$\\global\\misc\\Bloom\\Combine.VS";
inline constexpr std::string_view kBloomCombinePS = "$\\global\\misc\\Bloom\\Combine.PS";
