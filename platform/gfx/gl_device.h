// The OpenGL device's shape, shared by its two source files. Internal to platform/gfx.
#pragma once
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/fixed_plan.h"

namespace gfx::gl {

constexpr size_t kStreamVertexBytes = 4u << 20;
constexpr size_t kStreamIndexBytes = 1u << 20;

GLuint Link(const std::string& vertexSource, const std::string& pixelSource, std::string& error);
// As Link; failedVertex tells whether the vertex stage was refused (else the pixel stage
// or the link).
GLuint LinkStages(const std::string& vertexSource, const std::string& pixelSource, std::string& error,
                  bool& failedVertex);

struct Target {
  GLuint fbo = 0, depth = 0;
  bool Create(GLuint colorTex, int w, int h) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // D24S8 first, then 16-bit depth alone.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = depth = 0;
  }
};

struct TextureRec {
  GLuint tex = 0;
  int w = 0, h = 0;
  bool opaque = false;  // every texel's alpha is 255 (known only for uploaded pixels)
  Target target;  // render targets only
};

struct BufferRec {
  GLuint buf = 0;
  size_t bytes = 0;
  bool index = false, dynamic = false;
};

struct ProgramRec {
  GLuint prog = 0;
  GLint flipY = -1;
  std::vector<ProgramConstant> constants;
  // Register arrays of translated stages (vertex, pixel) and whether they changed.
  std::vector<float> registers[2];
  GLint registerLocation[2] = {-1, -1};
  bool registersDirty[2] = {};
};

struct FixedUniforms {
  GLint worldView, proj, normalMat, flipY, fogUsesW, lighting, normalize, hasColor, specularOn;
  GLint globalAmbient, matDiffuse, matAmbient, matSpecular, matEmissive, matPower;
  GLint lightCount, lightType, lightPos, lightDir, lightDiffuse, lightSpecular, lightAmbient;
  GLint lightAtten, lightSpot;
  GLint tex0, hasTex, colorOp, alphaOp, alphaTest, alphaFunc, alphaRef, fog, fogColor, fogStart, fogEnd;
};

// One build of the fixed pipeline's program. Uniform values live in each program, so each
// remembers the generation of every uniform group it last received.
struct FixedVariant {
  GLuint prog = 0;  // 0: the build failed, the general program stands in
  FixedUniforms u{};
  uint32_t generation[4] = {};  // transform, lights, material, the rest
  int layoutSeen = -1;
};

class GlDevice final : public DeviceBase {
 public:
  GlDevice(SDL_Window* window, bool ownsWindow, const DeviceDesc& d)
      : DeviceBase(d), window_(window), ownsWindow_(ownsWindow) {}
  ~GlDevice() override;

  bool Init(std::string& error, CreateFailure& why);

  void Clear(bool target, bool depth, bool stencil, uint32_t argb, float z, uint8_t s) override;
  bool Present() override;
  bool ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;

  Texture CreateTexture(int w, int h, std::span<const uint8_t> rgba) override;
  void UpdateTexture(Texture t, int x, int y, int w, int h, std::span<const uint8_t> rgba) override;
  Texture CreateRenderTarget(int w, int h) override;
  void DestroyTexture(Texture t) override;
  bool TextureSize(Texture t, int& w, int& h) const override;
  void SetRenderTarget(Texture t) override;
  void SetTexture(int stage, Texture t) override;

  Buffer CreateVertexBuffer(size_t bytes, bool dynamic, const void* data) override;
  Buffer CreateIndexBuffer(size_t count, bool dynamic, const uint16_t* data) override;
  void UpdateBuffer(Buffer b, size_t offset, const void* data, size_t bytes) override;
  void DestroyBuffer(Buffer b) override;

  void DrawIndexed(Primitive p, Layout layout, Buffer vb, Buffer ib, int vertexCount, int firstIndex,
                   int primitiveCount) override;
  void Draw(Primitive p, Layout layout, Buffer vb, int firstVertex, int primitiveCount) override;
  void DrawUser(Primitive p, Layout layout, const void* vertices, int vertexCount,
                std::span<const uint16_t> indices) override;

  Program CreateProgram(const std::string& vs, const std::string& fs, std::string& error) override;
  void DestroyProgram(Program p) override;
  const std::vector<ProgramConstant>& Constants(Program p) const override;
  void SetProgram(Program p) override;
  void SetConstantFloat(Program p, int location, float v) override;
  void SetConstantVector(Program p, int location, const float v[4]) override;
  void SetConstantMatrix(Program p, int location, const Matrix& m) override;
  void SetSamplerStage(Program p, int location, int stage) override;
  Program CreateShaderProgram(const TranslatedShader& vs, const TranslatedShader& ps, std::string& error,
                              ShaderStage& failed) override;
  void SetRegisters(Program p, ShaderStage stage, int offset, const float* v, int count) override;

 private:
  TextureRec* FindTexture(Texture t) {
    return t.id && t.id <= textures_.size() && textures_[t.id - 1].tex ? &textures_[t.id - 1] : nullptr;
  }
  const TextureRec* FindTexture(Texture t) const { return const_cast<GlDevice*>(this)->FindTexture(t); }
  BufferRec* FindBuffer(Buffer b) {
    return b.id && b.id <= buffers_.size() && buffers_[b.id - 1].buf ? &buffers_[b.id - 1] : nullptr;
  }
  ProgramRec* FindProgram(Program p) {
    return p.id && p.id <= programs_.size() && programs_[p.id - 1].prog ? &programs_[p.id - 1] : nullptr;
  }
  bool UseProgram(Program p);  // glUseProgram only when it changes
  Program AddProgram(GLuint prog);  // reflects the uniforms and keeps the record
  void UploadRegisters(ProgramRec& r);
  void BindVertices(GLuint buf, Layout layout);
  void BindIndices(GLuint buf);
  // State and uniforms before a draw; false when the draw would change no pixel.
  bool Prepare(Layout layout);
  FixedVariant& Variant(uint32_t key);  // built on first use
  bool BuildVariant(uint32_t key, FixedVariant& v, std::string& error);
  void ApplyFixedUniforms(FixedVariant& v, Layout layout);
  void ApplyGlState(bool blend);
  void BindTargetFramebuffer();

  SDL_Window* window_;
  bool ownsWindow_;
  SDL_GLContext context_ = nullptr;
  GLuint vao_ = 0, fixedProgram_ = 0, samplers_[kMaxStages] = {};  // fixedProgram_: the general build
  std::unordered_map<uint32_t, FixedVariant> variants_;
  uint32_t generation_[4] = {1, 1, 1, 1};
  bool blendOn_ = false;  // GL_BLEND as last set
  GLuint backColor_ = 0;
  Target back_;
  GLuint streamVb_ = 0, streamIb_ = 0;
  size_t streamVbSize_ = kStreamVertexBytes, streamIbSize_ = kStreamIndexBytes;
  size_t streamVbPos_ = 0, streamIbPos_ = 0;
  std::vector<TextureRec> textures_;
  std::vector<BufferRec> buffers_;
  std::vector<ProgramRec> programs_;
  Texture target_{}, stageTex_[kMaxStages];
  Program program_{};
  GLuint usedProgram_ = 0, boundVb_ = ~0u, boundIb_ = ~0u;
  Layout boundLayout_ = Layout::PT;
};

}  // namespace gfx::gl
