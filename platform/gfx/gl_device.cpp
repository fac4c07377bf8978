// The OpenGL 3.3 core device. Every frame is drawn into an off-screen back buffer of the
// configured size (colour + depth-stencil), so the picture does not depend on the window's
// pixel format or size; Present copies it to the window and swaps. All targets are drawn
// upside down in GL terms so that texture row 0 is the top of the picture everywhere.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/gl_driver_pin.h"
#include "platform/gfx/gl_shaders.h"
#include "platform/window.h"

namespace gfx::gl {
namespace {

// An unknown factor falls back to GL_ONE.
GLenum ToGl(Blend b) {
  switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

GLenum ToGl(Compare c) {
  // Indexed by the enum value, so the order must follow Compare's declaration, Never through
  // Always.
  static const GLenum k[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return k[static_cast<int>(c)];
}

GLenum ToGl(StencilOp o) {
  // Same indexing rule as Compare: entries follow StencilOp's declared order.
  static const GLenum k[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return k[static_cast<int>(o)];
}

GLenum ToGl(Primitive p) {
  return p == Primitive::TriangleList ? GL_TRIANGLES : p == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_LINES;
}

// Indices needed for a primitive count: a list of 4 triangles needs 12, a strip of 4 needs 6, 4
// lines need 8.
int IndexCount(Primitive p, int primitives) {
  return p == Primitive::TriangleList ? primitives * 3 : p == Primitive::TriangleStrip ? primitives + 2 : primitives * 2;
}

// Lines add nothing to the triangle statistics.
int Triangles(Primitive p, int primitives) { return p == Primitive::LineList ? 0 : primitives; }

void SetColor(GLint loc, uint32_t argb) {
  Color4 c = FromArgb(argb);
  glUniform4f(loc, c.r, c.g, c.b, c.a);
}

void SetColor(GLint loc, const Color4& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// Returns the shader name, or 0 with the info log (at most 2047 characters) in error and the
// shader deleted.
GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// failedVertex stays true until the vertex stage compiles, so a caller can tell which stage
// failed. Position is bound to attribute 0 before linking to match BindVertices; the shaders are
// deleted after the link, which the program keeps alive.
GLuint LinkStages(const std::string& vs, const std::string& fs, std::string& error, bool& failedVertex) {
  failedVertex = true;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  failedVertex = false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "a_pos");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// For callers that do not care which stage failed.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
  bool failedVertex = false;
  return LinkStages(vs, fs, error, failedVertex);
}

GlDevice::~GlDevice() {
  // GL names are deleted only while the context exists; Init may have failed before creating it.
  if (context_) {
    for (auto& t : textures_) {
      if (t.tex) glDeleteTextures(1, &t.tex);
      t.target.Release();
    }
    for (auto& b : buffers_)
      if (b.buf) glDeleteBuffers(1, &b.buf);
    for (auto& p : programs_)
      if (p.prog) glDeleteProgram(p.prog);
    back_.Release();
    glDeleteTextures(1, &backColor_);
    glDeleteBuffers(1, &streamVb_);
    glDeleteBuffers(1, &streamIb_);
    glDeleteSamplers(kMaxStages, samplers_);
    for (auto& [key, v] : variants_)
      if (v.prog) glDeleteProgram(v.prog);
    glDeleteVertexArrays(1, &vao_);
    SDL_GL_DeleteContext(context_);
  }
  // Only a hidden device owns its window and the video subsystem it started.
  if (ownsWindow_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}


bool GlDevice::Init(std::string& error, CreateFailure& why) {
  // why is raised stage by stage, so a failure reports how far setup got: no context, no GL 3.3 or
  // a failed general program, then the back buffer or later GL errors.
  why = CreateFailure::NoGraphics;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("GL context: ") + SDL_GetError();
    return false;
  }
  PinGlDriver();
  // libepoxy reports the version as major * 10 + minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    why = CreateFailure::NoShaders;
    return false;
  }
  SDL_GL_SetSwapInterval(0);  // present immediately, no vertical sync

  why = CreateFailure::NoShaders;
  // The general build comes first: it is the program Variant falls back on and the one UseProgram
  // binds for an unknown user program.
  FixedVariant& general = variants_[kFixedGeneral];
  if (!BuildVariant(kFixedGeneral, general, error)) return false;
  fixedProgram_ = general.prog;
  glUseProgram(fixedProgram_);
  usedProgram_ = fixedProgram_;
  why = CreateFailure::NoBackBuffer;

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // Attributes a layout lacks read these constants.
  glVertexAttrib3f(1, 0, 0, 0);
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glVertexAttrib2f(3, 0, 0);

  glGenSamplers(kMaxStages, samplers_);
  glGenBuffers(1, &streamVb_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVb_);
  // Streamed user vertices and indices go into these; DrawUser grows them when a call does not
  // fit.
  glBufferData(GL_ARRAY_BUFFER, streamVbSize_, nullptr, GL_STREAM_DRAW);
  glGenBuffers(1, &streamIb_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIb_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, streamIbSize_, nullptr, GL_STREAM_DRAW);
  // The element buffer binding belongs to the bound vertex array, and the cache in BindIndices
  // must agree with it.
  boundIb_ = streamIb_;

  glGenTextures(1, &backColor_);
  glBindTexture(GL_TEXTURE_2D, backColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, backWidth_, backHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // One level only, so the texture is complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (!back_.Create(backColor_, backWidth_, backHeight_)) {
    error = "back buffer cannot be created";
    return false;
  }
  BindTargetFramebuffer();
  // Everything set so far is only on the CPU side; the first draw sends every group.
  dirty_ = kDirtyAll;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up";
    return false;
  }
  why = CreateFailure::None;
  return true;
}

void GlDevice::BindTargetFramebuffer() {
  // An unknown target_ handle falls back to the back buffer; the viewport follows Width and
  // Height, which pick the target size when one is set.
  TextureRec* t = FindTexture(target_);
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->target.fbo : back_.fbo);
  glViewport(0, 0, Width(), Height());
}

void GlDevice::Clear(bool target, bool depth, bool stencil, uint32_t argb, float z, uint8_t s) {
  // glClear obeys the write masks and the scissor, so each cleared buffer's mask is opened first;
  // the dirty bits below make the next draw restore the masks and scissor from the render state.
  GLbitfield bits = 0;
  if (target) {
    Color4 c = FromArgb(argb);
    glClearColor(c.r, c.g, c.b, c.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencil) {
    glClearStencil(s);
    glStencilMask(0xFF);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  glDisable(GL_SCISSOR_TEST);  // a clear reaches the whole target
  if (bits) glClear(bits);
  dirty_ |= kDirtyDepth | kDirtyStencil | kDirtyScissor;
}

bool GlDevice::Present() {
  // Statistics roll over even without a window, so a hidden device still gets LastFrameStats per
  // frame.
  EndFrameStats();
  if (!window_) return true;
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &ww, &wh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);  // the whole back buffer is shown
  dirty_ |= kDirtyScissor;
  // Our rows run top-down; the window's run bottom-up. At the same size every pixel lands
  // on one pixel, and the nearest texel is the filtered one.
  const GLenum filter = ww == backWidth_ && wh == backHeight_ ? GL_NEAREST : GL_LINEAR;
  // Destination y runs from wh to 0, flipping the picture. A 640x480 back buffer on a 640x480
  // drawable uses GL_NEAREST; on 1280x960 each texel covers 2x2 pixels and GL_LINEAR smooths them.
  glBlitFramebuffer(0, 0, backWidth_, backHeight_, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT, filter);
  // SDL gives no result for the swap, so the error string is cleared and checked afterwards.
  SDL_ClearError();
  SDL_GL_SwapWindow(window_);
  bool ok = glGetError() == GL_NO_ERROR && SDL_GetError()[0] == 0;
  // The blit changed the framebuffer bindings; the current target is bound again, and the stream
  // buffers start over for the new frame.
  BindTargetFramebuffer();
  streamVbPos_ = streamIbPos_ = 0;
  return ok;
}

bool GlDevice::ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  // The rectangle must lie wholly inside the current target.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > Width() || y + h > Height()) return false;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  // Rows are packed at w * 4 bytes with no padding; since targets are drawn upside down, GL row y
  // is picture row y.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::BindVertices(GLuint buf, Layout layout) {
  // Skips all calls when the same buffer and layout are already set up.
  if (boundVb_ == buf && boundLayout_ == layout) return;
  boundVb_ = buf;
  boundLayout_ = layout;
  glBindBuffer(GL_ARRAY_BUFFER, buf);
  // Offsets per layout: PNT has normal at 12 and texture coordinate at 24, PCT colour at 12 and
  // texture coordinate at 16, PT texture coordinate at 12, PC colour at 12 and no texture
  // coordinate.
  GLsizei stride = Stride(layout);
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  bool normal = layout == Layout::PNT, color = layout == Layout::PCT || layout == Layout::PC;
  bool uv = layout != Layout::PC;
  if (normal) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(12));
  } else {
    glDisableVertexAttribArray(1);
  }
  if (color) {
    glEnableVertexAttribArray(2);  // ARGB in memory is B, G, R, A bytes
    // A size of GL_BGRA reads the four bytes as B, G, R, A and needs normalised set, giving 0..1
    // per channel.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(12));
  } else {
    glDisableVertexAttribArray(2);
  }
  if (uv) {
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(layout == Layout::PT ? 12 : layout == Layout::PNT ? 24 : 16));
  } else {
    glDisableVertexAttribArray(3);
  }
}

void GlDevice::BindIndices(GLuint buf) {
  // The cached name lets repeated draws from one index buffer skip the bind.
  if (boundIb_ == buf) return;
  boundIb_ = buf;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buf);
}

bool GlDevice::UseProgram(Program p) {
  ProgramRec* r = FindProgram(p);
  // An unknown handle binds the general fixed program and returns false.
  GLuint want = r ? r->prog : fixedProgram_;
  if (usedProgram_ != want) {
    glUseProgram(want);
    usedProgram_ = want;
  }
  return r != nullptr;
}

void GlDevice::ApplyGlState(bool blend) {
  const RenderState& s = rs_;
  // blend comes from the plan, which may turn it off while rs_.alphaBlend is on, so the enable is
  // tracked apart from kDirtyBlend.
  if (blend != blendOn_) {
    if (blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blendOn_ = blend;
  }
  if (dirty_ & kDirtyBlend) glBlendFunc(ToGl(s.srcBlend), ToGl(s.destBlend));
  if (dirty_ & kDirtyDepth) {
    if (s.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Always LEQUAL, so a pass drawing the same geometry again passes the depth test.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  }
  if (dirty_ & kDirtyCull) {
    // Targets are drawn upside down, so GL's window coordinates are screen coordinates
    // with y down: what looks clockwise on screen is counter-clockwise to GL.
    glFrontFace(GL_CW);
    if (s.cull == Cull::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // With front faces GL-clockwise, which is screen counter-clockwise, Cull::CCW culls GL's
      // front faces and Cull::CW its back faces.
      glCullFace(s.cull == Cull::CCW ? GL_FRONT : GL_BACK);
    }
  }
  if (dirty_ & kDirtyStencil) {
    const StencilState& st = s.stencil;
    if (st.enable) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
    glStencilFunc(ToGl(st.func), st.ref, st.readMask);
    glStencilMask(st.writeMask);
    glStencilOp(ToGl(st.fail), ToGl(st.depthFail), ToGl(st.pass));
  }
  if (dirty_ & kDirtySampler) {
    // Any sampler change sends every stage, each to texture unit i.
    for (int i = 0; i < kMaxStages; ++i) {
      GLint f = s.samplers[i].filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
      GLint a = s.samplers[i].address == Address::Wrap    ? GL_REPEAT
                : s.samplers[i].address == Address::Clamp ? GL_CLAMP_TO_EDGE
                                                          : GL_MIRRORED_REPEAT;
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, a);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, a);
      glBindSampler(i, samplers_[i]);
    }
  }
  if (dirty_ & kDirtyScissor) {
    // Targets are drawn upside down: GL's window rows are screen rows.
    if (s.scissor.on) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor rejects a negative width or height, so they are clamped to 0, which lets no
      // pixel through.
      glScissor(s.scissor.x, s.scissor.y, std::max(s.scissor.w, 0), std::max(s.scissor.h, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  // Only the GL state groups are cleared; the four uniform groups are left for ApplyFixedUniforms.
  dirty_ &= ~(kDirtyBlend | kDirtyDepth | kDirtyCull | kDirtyStencil | kDirtySampler | kDirtyScissor);
}

bool GlDevice::BuildVariant(uint32_t key, FixedVariant& v, std::string& error) {
  // The switches go right after the "#version" line.
  auto with = [&](const char* source) {
    std::string text = source;
    // GLSL needs #version first, so the defines go after the first line; for the general key
    // FixedDefines adds nothing.
    text.insert(text.find('\n') + 1, FixedDefines(key));
    return text;
  };
  v.prog = Link(with(glsl::kFixedVertex), with(glsl::kFixedPixel), error);
  if (!v.prog) return false;
  auto loc = [&](const char* n) { return glGetUniformLocation(v.prog, n); };
  // Names a build leaves out give -1, and glUniform calls on -1 are ignored, so every build shares
  // one table.
  v.u = {loc("u_worldView"), loc("u_proj"), loc("u_normalMat"), loc("u_flipY"), loc("u_fogUsesW"),
         loc("u_lighting"), loc("u_normalize"), loc("u_hasColor"), loc("u_specularOn"),
         loc("u_globalAmbient"), loc("u_matDiffuse"), loc("u_matAmbient"), loc("u_matSpecular"),
         loc("u_matEmissive"), loc("u_matPower"), loc("u_lightCount"), loc("u_lightType"),
         loc("u_lightPos"), loc("u_lightDir"), loc("u_lightDiffuse"), loc("u_lightSpecular"),
         loc("u_lightAmbient"), loc("u_lightAtten"), loc("u_lightSpot"), loc("u_tex0"), loc("u_hasTex"),
         loc("u_colorOp"), loc("u_alphaOp"), loc("u_alphaTest"), loc("u_alphaFunc"), loc("u_alphaRef"),
         loc("u_fog"), loc("u_fogColor"), loc("u_fogStart"), loc("u_fogEnd")};
  // Sampler unit 0 and the y flip are set once per program; usedProgram_ is bound again so the
  // cached binding stays true.
  glUseProgram(v.prog);
  glUniform1i(v.u.tex0, 0);
  glUniform1f(v.u.flipY, -1.0f);
  glUseProgram(usedProgram_);
  return true;
}

FixedVariant& GlDevice::Variant(uint32_t key) {
  // Each key is built at most once: a failed build stays in the map with prog 0, and that key then
  // uses the general program.
  auto [it, fresh] = variants_.try_emplace(key);
  if (fresh) {
    std::string error;
    BuildVariant(key, it->second, error);
  }
  return it->second.prog ? it->second : variants_[kFixedGeneral];
}

void GlDevice::ApplyFixedUniforms(FixedVariant& v, Layout layout) {
  // Dirty groups become new generations; a program uploads what it has not seen yet.
  const uint32_t groups[4] = {kDirtyTransform, kDirtyLights, kDirtyMaterial, kDirtyFixed};
  bool stale[4];
  for (int g = 0; g < 4; ++g) {
    if (dirty_ & groups[g]) ++generation_[g];
    stale[g] = v.generation[g] != generation_[g];
    v.generation[g] = generation_[g];
  }
  dirty_ &= ~(kDirtyTransform | kDirtyLights | kDirtyMaterial | kDirtyFixed);
  const FixedUniforms& u = v.u;
  bool hasColor = layout == Layout::PCT || layout == Layout::PC;
  // Whether the layout has colours is tracked per program and sent only when it changes.
  if (v.layoutSeen != static_cast<int>(hasColor)) {
    v.layoutSeen = hasColor;
    glUniform1i(u.hasColor, hasColor);
  }
  if (stale[0]) {
    Matrix wv = world_ * view_;
    Matrix inv;
    // Normals use the inverse transpose of world*view; a singular matrix falls back to identity.
    if (!Inverse(wv, inv)) inv = Matrix::Identity();
    Matrix nm = Transpose(inv);
    glUniformMatrix4fv(u.worldView, 1, GL_FALSE, &wv.m[0][0]);
    glUniformMatrix4fv(u.proj, 1, GL_FALSE, &proj_.m[0][0]);
    glUniformMatrix4fv(u.normalMat, 1, GL_FALSE, &nm.m[0][0]);
  }
  if (stale[1]) {
    int n = 0;
    GLint type[kMaxLights];
    float pos[kMaxLights * 3], dir[kMaxLights * 3], dif[kMaxLights * 4], spe[kMaxLights * 4];
    float amb[kMaxLights * 4], att[kMaxLights * 4], spot[kMaxLights * 3];
    // Enabled lights are packed into slots 0..n-1 in index order, with position and direction
    // moved into view space.
    for (int i = 0; i < kMaxLights; ++i) {
      if (!lightOn_[i]) continue;
      const Light& l = lights_[i];
      type[n] = static_cast<GLint>(l.type);
      Vector3 p = TransformCoord(l.position, view_);
      Vector3 d = Normalize(TransformNormal(l.direction, view_));
      std::memcpy(pos + 3 * n, &p, 12);
      std::memcpy(dir + 3 * n, &d, 12);
      std::memcpy(dif + 4 * n, &l.diffuse, 16);
      std::memcpy(spe + 4 * n, &l.specular, 16);
      std::memcpy(amb + 4 * n, &l.ambient, 16);
      float a[4] = {l.range, l.attenuation0, l.attenuation1, l.attenuation2};
      std::memcpy(att + 4 * n, a, 16);
      // Spot cone angles are stored as cosines of the half angles: theta of pi/2 gives cos(pi/4),
      // about 0.707.
      float s[3] = {std::cos(l.theta / 2), std::cos(l.phi / 2), l.falloff};
      std::memcpy(spot + 3 * n, s, 12);
      ++n;
    }
    glUniform1i(u.lightCount, n);
    if (n) {
      glUniform1iv(u.lightType, n, type);
      glUniform3fv(u.lightPos, n, pos);
      glUniform3fv(u.lightDir, n, dir);
      glUniform4fv(u.lightDiffuse, n, dif);
      glUniform4fv(u.lightSpecular, n, spe);
      glUniform4fv(u.lightAmbient, n, amb);
      glUniform4fv(u.lightAtten, n, att);
      glUniform3fv(u.lightSpot, n, spot);
    }
    // The global ambient lives in the lights group because SetAmbient marks kDirtyLights.
    SetColor(u.globalAmbient, rs_.ambient);
  }
  if (stale[2]) {
    SetColor(u.matDiffuse, material_.diffuse);
    SetColor(u.matAmbient, material_.ambient);
    SetColor(u.matSpecular, material_.specular);
    SetColor(u.matEmissive, material_.emissive);
    glUniform1f(u.matPower, material_.power);
  }
  if (stale[3]) {
    const RenderState& s = rs_;
    // A nonzero [2][3] entry means w takes a share of z, as in a perspective projection.
    glUniform1i(u.fogUsesW, proj_.m[2][3] != 0);
    glUniform1i(u.lighting, s.lighting);
    glUniform1i(u.normalize, s.normalizeNormals);
    glUniform1i(u.specularOn, s.specular);
    glUniform1i(u.hasTex, FindTexture(stageTex_[0]) != nullptr);
    glUniform1i(u.colorOp, static_cast<int>(s.colorOp));
    glUniform1i(u.alphaOp, static_cast<int>(s.alphaOp));
    glUniform1i(u.alphaTest, s.alphaTest);
    glUniform1i(u.alphaFunc, static_cast<int>(s.alphaFunc));
    glUniform1i(u.alphaRef, s.alphaRef);
    glUniform1i(u.fog, s.fog);
    Color4 fc = FromArgb(s.fogColor);
    glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    glUniform1f(u.fogStart, s.fogStart);
    glUniform1f(u.fogEnd, s.fogEnd);
  }
}

bool GlDevice::Prepare(Layout layout) {
  // User programs skip the plan: blending follows rs_.alphaBlend as set.
  if (ProgramRec* user = FindProgram(program_)) {  // user programs take their constants from the caller
    ApplyGlState(rs_.alphaBlend);
    UseProgram(program_);
    UploadRegisters(*user);
    return true;
  }
  const TextureRec* tex = FindTexture(stageTex_[0]);
  const TextureAlpha texAlpha = !tex ? TextureAlpha::None : tex->opaque ? TextureAlpha::Opaque : TextureAlpha::Varies;
  const FixedDrawPlan plan = PlanFixedDraw(rs_, material_, lights_, lightOn_, layout, texAlpha);
  // false means the alpha test rejects every pixel; callers count the draw with 0 triangles and
  // send nothing.
  if (!plan.draw) return false;
  ApplyGlState(plan.blend);
  FixedVariant& v = Variant(plan.key);
  if (usedProgram_ != v.prog) {
    glUseProgram(v.prog);
    usedProgram_ = v.prog;
  }
  ApplyFixedUniforms(v, layout);
  return true;
}

void GlDevice::DrawIndexed(Primitive p, Layout layout, Buffer vb, Buffer ib, int vertexCount, int firstIndex,
                           int primitiveCount) {
  BufferRec* v = FindBuffer(vb);
  BufferRec* i = FindBuffer(ib);
  // vb must name a vertex buffer and ib an index buffer.
  if (!v || !i || v->index || !i->index || primitiveCount <= 0 || vertexCount <= 0) return;
  int count = IndexCount(p, primitiveCount);
  // Indices are 16-bit, 2 bytes each: 10 triangles from firstIndex 6 need (6 + 30) * 2 = 72 bytes.
  if (firstIndex < 0 || static_cast<size_t>(firstIndex + count) * 2 > i->bytes) return;
  if (!Prepare(layout)) return CountDraw(0);
  BindVertices(v->buf, layout);
  BindIndices(i->buf);
  // Indices are promised to lie in 0..vertexCount-1.
  glDrawRangeElements(ToGl(p), 0, vertexCount - 1, count, GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(static_cast<size_t>(firstIndex) * 2));
  CountDraw(Triangles(p, primitiveCount));
}

void GlDevice::Draw(Primitive p, Layout layout, Buffer vb, int firstVertex, int primitiveCount) {
  BufferRec* v = FindBuffer(vb);
  if (!v || v->index || primitiveCount <= 0 || firstVertex < 0) return;
  int count = IndexCount(p, primitiveCount);
  // The last vertex must lie in the buffer: a strip of 4 triangles from vertex 2 with stride 24
  // needs (2 + 6) * 24 = 192 bytes.
  if (static_cast<size_t>(firstVertex + count) * Stride(layout) > v->bytes) return;
  if (!Prepare(layout)) return CountDraw(0);
  BindVertices(v->buf, layout);
  glDrawArrays(ToGl(p), firstVertex, count);
  CountDraw(Triangles(p, primitiveCount));
}

void GlDevice::DrawUser(Primitive p, Layout layout, const void* vertices, int vertexCount,
                        std::span<const uint16_t> indices) {
  if (!vertices || vertexCount <= 0) return;
  if (!Prepare(layout)) return CountDraw(0);
  size_t stride = Stride(layout);
  // The stream buffers are used as rings. The vertex position is rounded up to a whole vertex so
  // the base vertex is exact: at byte 100 with stride 24 the data goes to 120, vertex 5. When a
  // call does not fit, the buffer is reallocated, grown to fit, and writing restarts at 0.
  size_t vbytes = vertexCount * stride, ibytes = indices.size() * 2;
  // Ring through the stream buffers; when full, start again on fresh storage.
  size_t vpos = (streamVbPos_ + stride - 1) / stride * stride;
  if (vpos + vbytes > streamVbSize_) {
    streamVbSize_ = std::max(streamVbSize_, vbytes);
    glBindBuffer(GL_ARRAY_BUFFER, streamVb_);
    // Fresh storage with no data, so writes start at offset 0 without touching what earlier draws
    // read.
    glBufferData(GL_ARRAY_BUFFER, streamVbSize_, nullptr, GL_STREAM_DRAW);
    vpos = 0;
  }
  size_t ipos = streamIbPos_;
  if (ipos + ibytes > streamIbSize_) {
    streamIbSize_ = std::max(streamIbSize_, ibytes);
    BindIndices(streamIb_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, streamIbSize_, nullptr, GL_STREAM_DRAW);
    ipos = 0;
  }
  // Forces BindVertices to bind the stream buffer and set the pointers even when its cache
  // matches.
  boundVb_ = ~0u;  // pointers are set again below with the stream buffer
  BindVertices(streamVb_, layout);
  glBufferSubData(GL_ARRAY_BUFFER, vpos, vbytes, vertices);
  streamVbPos_ = vpos + vbytes;
  GLint base = static_cast<GLint>(vpos / stride);
  int primitives;
  if (indices.empty()) {
    // Primitives from the vertex count: 7 list vertices make 2 triangles, 7 strip vertices make 5.
    primitives = p == Primitive::TriangleList ? vertexCount / 3 : p == Primitive::LineList ? vertexCount / 2 : vertexCount - 2;
    glDrawArrays(ToGl(p), base, vertexCount);
  } else {
    int n = static_cast<int>(indices.size());
    primitives = p == Primitive::TriangleList ? n / 3 : p == Primitive::LineList ? n / 2 : n - 2;
    BindIndices(streamIb_);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, ipos, ibytes, indices.data());
    streamIbPos_ = ipos + ibytes;
    // base is added to each index, so the indices count from this call's first vertex.
    glDrawElementsBaseVertex(ToGl(p), n, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(ipos), base);
  }
  CountDraw(Triangles(p, primitives));
}


std::unique_ptr<Device> Make(SDL_Window* window, bool owns, const DeviceDesc& desc, std::string& error,
                             CreateFailure* why) {
  auto d = std::make_unique<GlDevice>(window, owns, desc);
  CreateFailure kind = CreateFailure::None;
  bool ok = d->Init(error, kind);
  if (why) *why = kind;
  // On a failed Init the device is destroyed here, which releases whatever Init created and any
  // window the device owns.
  if (!ok) return nullptr;
  return d;
}

}  // namespace gfx::gl

namespace gfx {

std::unique_ptr<Device> CreateGlDevice(platform::Window& window, const DeviceDesc& desc, std::string& error,
                                       CreateFailure* why) {
  if (why) *why = CreateFailure::NoGraphics;
  if (!window.Handle()) {
    error = "no window";
    return nullptr;
  }
  // The window stays the caller's: owns is false.
  return gl::Make(window.Handle(), false, desc, error, why);
}

std::unique_ptr<Device> CreateHiddenGlDevice(const DeviceDesc& desc, std::string& error, CreateFailure* why) {
  if (why) *why = CreateFailure::NoGraphics;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // A hidden window the size of the back buffer gives the context something to live on.
  SDL_Window* w = SDL_CreateWindow("orvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width,
                                   desc.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return gl::Make(w, true, desc, error, why);  // the device owns the window from here on
}

}  // namespace gfx
