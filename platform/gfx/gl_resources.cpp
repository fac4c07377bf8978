// Textures, render targets, buffers and user programs of the OpenGL device.
#include <algorithm>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/gl_shaders.h"

namespace gfx::gl {
namespace {
// Reads every fourth byte, starting at index 3 (the alpha of each RGBA texel). An empty span gives
// true, so callers check for empty first.
bool AllOpaque(std::span<const uint8_t> rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}
}  // namespace

// Handles are 1-based indices into textures_. Destroyed slots are zeroed but never reused, so a
// handle never comes to name a different texture.
Texture GlDevice::CreateTexture(int w, int h, std::span<const uint8_t> rgba) {
  if (w <= 0 || h <= 0) return {};
  // The span may be longer than needed; only the first w*h*4 bytes are used, for example 24 bytes
  // for a 2×3 texture.
  if (!rgba.empty() && rgba.size() < static_cast<size_t>(w) * h * 4) return {};
  TextureRec rec{};
  rec.w = w;
  rec.h = h;
  glGenTextures(1, &rec.tex);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, rec.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.empty() ? nullptr : rgba.data());
  // The default minifying filter samples mipmaps; limiting the texture to level 0 makes it
  // complete without them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A failed allocation, such as a size above the driver's limit, drops the texture and returns
  // the null handle.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &rec.tex);
    return {};
  }
  stageTex_[0] = {};  // the bind above replaced whatever stage 0 had
  // Textures created without pixels never count as opaque, because their contents are unknown.
  rec.opaque = !rgba.empty() && AllOpaque(rgba.first(static_cast<size_t>(w) * h * 4));
  textures_.push_back(std::move(rec));
  return {static_cast<uint32_t>(textures_.size())};
}

// Rectangles that extend past the texture are ignored without any error; on a 64-pixel-wide
// texture, x=60 with w=8 reaches 68 and is rejected.
void GlDevice::UpdateTexture(Texture t, int x, int y, int w, int h, std::span<const uint8_t> rgba) {
  TextureRec* r = FindTexture(t);
  if (!r || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > r->w || y + h > r->h) return;
  if (rgba.size() < static_cast<size_t>(w) * h * 4) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, r->tex);
  stageTex_[0] = {};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Opaque can only go from true to false. Writing opaque pixels later does not restore it.
  if (r->opaque) r->opaque = AllOpaque(rgba.first(static_cast<size_t>(w) * h * 4));
}

// Target::Create leaves the new framebuffer bound, so both paths rebind the device's current
// target.
Texture GlDevice::CreateRenderTarget(int w, int h) {
  Texture t = CreateTexture(w, h, {});
  TextureRec* r = FindTexture(t);
  if (!r) return {};
  if (!r->target.Create(r->tex, w, h)) {
    // Releases the framebuffer and renderbuffer names that were created even though the
    // framebuffer is incomplete.
    r->target.Release();
    DestroyTexture(t);
    BindTargetFramebuffer();
    return {};
  }
  BindTargetFramebuffer();
  return t;
}

// The texture is detached from the current target and from every stage before deletion, so no
// cached handle refers to a dead slot.
void GlDevice::DestroyTexture(Texture t) {
  TextureRec* r = FindTexture(t);
  if (!r) return;
  if (target_.id == t.id) SetRenderTarget({});
  for (auto& s : stageTex_)
    if (s.id == t.id) s = {};
  r->target.Release();
  glDeleteTextures(1, &r->tex);
  *r = {};
}

bool GlDevice::TextureSize(Texture t, int& w, int& h) const {
  const TextureRec* r = FindTexture(t);
  if (!r) return false;
  w = r->w;
  h = r->h;
  return true;
}

// A handle that is invalid or has no framebuffer falls back to the back buffer, with id 0 and size
// 0.
void GlDevice::SetRenderTarget(Texture t) {
  TextureRec* r = FindTexture(t);
  if (r && !r->target.fbo) r = nullptr;  // not a render target
  target_ = r ? t : Texture{};
  targetWidth_ = r ? r->w : 0;
  targetHeight_ = r ? r->h : 0;
  // A texture cannot be read while it is drawn into.
  for (auto& s : stageTex_)
    if (r && s.id == t.id) s = {};
  BindTargetFramebuffer();
}

// Repeating the current id costs nothing and is not counted. An invalid handle is still recorded
// but binds texture 0. Only stage 0 marks the fixed pipeline dirty, because it samples only
// u_tex0.
void GlDevice::SetTexture(int stage, Texture t) {
  if (stage < 0 || stage >= kMaxStages) return;
  if (stageTex_[stage].id == t.id) return;
  ++stats_.stateChanges;
  stageTex_[stage] = t;
  TextureRec* r = FindTexture(t);
  glActiveTexture(GL_TEXTURE0 + stage);
  glBindTexture(GL_TEXTURE_2D, r ? r->tex : 0);
  if (stage == 0) dirty_ |= kDirtyFixed;
}

// data may be null, which allocates the buffer without contents. Binding GL_ARRAY_BUFFER here
// invalidates the boundVb_ cache; ~0u is never a buffer name, so the next BindVertices binds
// again.
Buffer GlDevice::CreateVertexBuffer(size_t bytes, bool dynamic, const void* data) {
  if (bytes == 0) return {};
  BufferRec r{};
  r.bytes = bytes;
  r.dynamic = dynamic;
  glGenBuffers(1, &r.buf);
  glBindBuffer(GL_ARRAY_BUFFER, r.buf);
  glBufferData(GL_ARRAY_BUFFER, bytes, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  boundVb_ = ~0u;
  buffers_.push_back(r);
  return {static_cast<uint32_t>(buffers_.size())};
}

// Indices are 16-bit, so 300 indices take 600 bytes. BindIndices is used so that boundIb_ stays
// accurate.
Buffer GlDevice::CreateIndexBuffer(size_t count, bool dynamic, const uint16_t* data) {
  if (count == 0) return {};
  BufferRec r{};
  r.bytes = count * 2;
  r.index = true;
  r.dynamic = dynamic;
  glGenBuffers(1, &r.buf);
  BindIndices(r.buf);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, r.bytes, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  buffers_.push_back(r);
  return {static_cast<uint32_t>(buffers_.size())};
}

// The check is written as bytes > size - offset so that offset + bytes cannot overflow. For a
// 100-byte buffer, offset 90 with 20 bytes is rejected.
void GlDevice::UpdateBuffer(Buffer b, size_t offset, const void* data, size_t bytes) {
  BufferRec* r = FindBuffer(b);
  if (!r || !data || bytes == 0 || offset > r->bytes || bytes > r->bytes - offset) return;
  ++stats_.bufferUpdates;
  GLenum kind = r->index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  if (r->index) BindIndices(r->buf);
  else glBindBuffer(GL_ARRAY_BUFFER, r->buf), boundVb_ = ~0u;
  // A whole refill lets the driver hand out fresh storage instead of waiting.
  if (offset == 0 && bytes == r->bytes) glBufferData(kind, r->bytes, nullptr, r->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  // A partial write only updates the given range of the existing storage.
  glBufferSubData(kind, offset, bytes, data);
}

// Clearing the caches makes sure a later buffer that GL gives the same name is bound again.
void GlDevice::DestroyBuffer(Buffer b) {
  BufferRec* r = FindBuffer(b);
  if (!r) return;
  if (boundVb_ == r->buf) boundVb_ = ~0u;
  if (boundIb_ == r->buf) boundIb_ = ~0u;
  glDeleteBuffers(1, &r->buf);
  *r = {};
}


Program GlDevice::CreateProgram(const std::string& vs, const std::string& fs, std::string& error) {
  GLuint prog = Link(glsl::kUserVertexPrelude + vs, glsl::kUserPixelPrelude + fs, error);
  return prog ? AddProgram(prog) : Program{};
}

// The program is made current so that glUniform can set flip and sampler values, then usedProgram_
// is made current again.
Program GlDevice::AddProgram(GLuint prog) {
  ProgramRec r;
  r.prog = prog;
  r.flipY = glGetUniformLocation(prog, "orv_flipY");
  glUseProgram(prog);
  // orv_flipY starts at -1, so orvClip negates clip y until it is set otherwise.
  if (r.flipY >= 0) glUniform1f(r.flipY, -1.0f);
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  int nextStage = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, i, sizeof name, nullptr, &size, &type, name);
    ProgramConstant c;
    c.name = name;
    if (c.name.rfind("orv_", 0) == 0) continue;  // the engine's own: flip, registers, samplers
    // Arrays are reported as "name[0]"; the stored name drops the brackets, while the location is
    // looked up with the full name, which is the first element.
    if (auto b = c.name.find('['); b != std::string::npos) c.name.resize(b);
    c.location = glGetUniformLocation(prog, name);
    switch (type) {
      case GL_FLOAT: break;
      case GL_FLOAT_VEC2: c.cols = 2; break;
      case GL_FLOAT_VEC3: c.cols = 3; break;
      case GL_FLOAT_VEC4: c.cols = 4; break;
      case GL_FLOAT_MAT3: c.rows = c.cols = 3; break;
      case GL_FLOAT_MAT4: c.rows = c.cols = 4; break;
      case GL_SAMPLER_2D:
        c.isFloat = false;
        c.isSampler = true;
        // Samplers get consecutive stages in reflection order, starting at 0.
        c.samplerStage = nextStage++;
        glUniform1i(c.location, c.samplerStage);
        break;
      // Integers, booleans and other sampler types are kept, but flagged as neither float nor
      // sampler, and get no defaults.
      default: c.isFloat = false; break;
    }
    if (c.isFloat) {
      float v[16] = {};
      glGetUniformfv(prog, c.location, v);
      // v has room for a mat4; a vec3, for example, keeps its first 3 values.
      c.defaults.assign(v, v + c.rows * c.cols);
    }
    r.constants.push_back(std::move(c));
  }
  glUseProgram(usedProgram_);
  programs_.push_back(std::move(r));
  return {static_cast<uint32_t>(programs_.size())};
}

namespace {
// As-is GLSL gets the user prelude in place of its own "#version" line.
std::string StageText(const TranslatedShader& t, bool vertex) {
  if (!t.asIs) return t.glsl;
  size_t v = t.glsl.find("#version");
  size_t eol = v == std::string::npos ? 0 : t.glsl.find('\n', v);
  std::string body = eol == std::string::npos ? std::string() : t.glsl.substr(eol + 1);
  return std::string(vertex ? glsl::kUserVertexPrelude : glsl::kUserPixelPrelude) + "#line 2\n" + body;
}
}  // namespace

// failed is written only when linking fails. As-is stages keep the sampler stages from
// AddProgram's reflection; translated stages get register arrays and their declared sampler
// indices.
Program GlDevice::CreateShaderProgram(const TranslatedShader& vs, const TranslatedShader& ps, std::string& error,
                                      ShaderStage& failed) {
  bool failedVertex = false;
  GLuint prog = LinkStages(StageText(vs, true), StageText(ps, false), error, failedVertex);
  if (!prog) {
    failed = failedVertex ? ShaderStage::Vertex : ShaderStage::Pixel;
    return {};
  }
  Program p = AddProgram(prog);
  ProgramRec& r = programs_[p.id - 1];
  glUseProgram(prog);
  const TranslatedShader* stages[2] = {&vs, &ps};
  for (int s = 0; s < 2; ++s) {
    const TranslatedShader& t = *stages[s];
    if (t.asIs) continue;
    // The register array is zero-filled and marked dirty, so the first upload sends zeros.
    r.registers[s].assign(static_cast<size_t>(t.registerFloats), 0.0f);
    r.registerLocation[s] = glGetUniformLocation(prog, s == 0 ? kVertexRegisters : kPixelRegisters);
    r.registersDirty[s] = true;
    for (const ShaderConstant& c : t.constants)
      if (c.isSampler) {
        GLint loc = glGetUniformLocation(prog, c.glslName.c_str());
        if (loc >= 0) glUniform1i(loc, c.samplerIndex);
      }
  }
  glUseProgram(usedProgram_);
  return p;
}

// offset and count are in floats, and writes are clipped to the array: with 16 floats, offset 12
// and count 8 copy 4. Values stay on the CPU until UploadRegisters runs.
void GlDevice::SetRegisters(Program p, ShaderStage stage, int offset, const float* v, int count) {
  ProgramRec* r = FindProgram(p);
  if (!r || offset < 0 || count <= 0) return;
  int s = stage == ShaderStage::Vertex ? 0 : 1;
  std::vector<float>& regs = r->registers[s];
  if (static_cast<size_t>(offset) >= regs.size()) return;
  size_t n = std::min(regs.size() - static_cast<size_t>(offset), static_cast<size_t>(count));
  std::copy(v, v + n, regs.begin() + offset);
  r->registersDirty[s] = true;
}

// glUniform4fv writes to the current program, so r must be in use. Each dirty stage is sent whole
// as size/4 vectors, so 32 floats become 8 vec4s; the flag is cleared even when there is no
// location.
void GlDevice::UploadRegisters(ProgramRec& r) {
  for (int s = 0; s < 2; ++s) {
    if (!r.registersDirty[s]) continue;
    r.registersDirty[s] = false;
    if (r.registerLocation[s] >= 0 && !r.registers[s].empty())
      glUniform4fv(r.registerLocation[s], static_cast<GLsizei>(r.registers[s].size() / 4), r.registers[s].data());
  }
}

// If the program is current in GL, the general fixed program replaces it before deletion, so
// usedProgram_ never names a deleted program.
void GlDevice::DestroyProgram(Program p) {
  ProgramRec* r = FindProgram(p);
  if (!r) return;
  if (program_.id == p.id) SetProgram({});
  if (usedProgram_ == r->prog) {
    glUseProgram(fixedProgram_);
    usedProgram_ = fixedProgram_;
  }
  glDeleteProgram(r->prog);
  *r = {};
}

// A static empty vector gives invalid handles a reference that stays valid.
const std::vector<ProgramConstant>& GlDevice::Constants(Program p) const {
  static const std::vector<ProgramConstant> none;
  const ProgramRec* r = const_cast<GlDevice*>(this)->FindProgram(p);
  return r ? r->constants : none;
}

// Only the handle is recorded here; an invalid handle becomes the null program.
void GlDevice::SetProgram(Program p) {
  if (program_.id == p.id) return;
  ++stats_.stateChanges;
  program_ = FindProgram(p) ? p : Program{};
}

// Constants are written to the program directly; switch to it for the call and back.
#define WITH_PROGRAM(p, body)                  \
  ProgramRec* r = FindProgram(p);              \
  if (!r || location < 0) return;              \
  if (usedProgram_ != r->prog) {               \
    glUseProgram(r->prog);                     \
    usedProgram_ = r->prog;                    \
  }                                            \
  body;

// The setters ignore negative locations and invalid handles. They leave the target program current
// and record it in usedProgram_.
void GlDevice::SetConstantFloat(Program p, int location, float v) { WITH_PROGRAM(p, glUniform1f(location, v)) }
void GlDevice::SetConstantVector(Program p, int location, const float v[4]) {
  WITH_PROGRAM(p, glUniform4fv(location, 1, v))
}
void GlDevice::SetConstantMatrix(Program p, int location, const Matrix& m) {
  // The matrix is uploaded in its memory order, without transposing.
  WITH_PROGRAM(p, glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]))
}
void GlDevice::SetSamplerStage(Program p, int location, int stage) {
  WITH_PROGRAM(p, glUniform1i(location, stage))
}
#undef WITH_PROGRAM

}  // namespace gfx::gl
