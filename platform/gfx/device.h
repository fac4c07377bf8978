// The drawing device: a small explicit interface that keeps the meaning of the classic
// fixed-function pipeline (row-vector transforms, render states, eight lights and a
// material, texture stage 0 modulate, linear table fog, stencil) over OpenGL 3.3 core,
// plus a null device for headless runs. Everything above platform/ draws through this.
//
// Conventions: matrices are row-vector (p * World * View * Projection), projection depth
// maps to 0..1, screen y grows downward, colours are 32-bit ARGB (0xAARRGGBB), "cull CCW"
// removes triangles wound counter-clockwise on screen. Texture rows run top to bottom and
// v = 0 is the top row, for loaded images and render targets alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "math/color.h"
#include "math/matrix.h"
#include "platform/gfx/shader_translate.h"

namespace platform { class Window; }

namespace gfx {

// Resource handles; id 0 is "none". A handle of a destroyed resource is ignored by draws.
struct Texture { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct Buffer { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct Program { uint32_t id = 0; explicit operator bool() const { return id != 0; } };

// ---- vertex layouts ------------------------------------------------------------------
// Position + one texture coordinate: sprites, stripes, quads (20 bytes).
struct VertexPT { float x, y, z, u, v; };
// Position + normal + texture coordinate: meshes and terrain (32 bytes).
struct VertexPNT { float x, y, z, nx, ny, nz, u, v; };
// Position + ARGB colour + texture coordinate: overlays, billboards, text (24 bytes).
struct VertexPCT { float x, y, z; uint32_t argb; float u, v; };
// Position + ARGB colour: untextured coloured shapes (16 bytes).
struct VertexPC { float x, y, z; uint32_t argb; };
static_assert(sizeof(VertexPT) == 20 && sizeof(VertexPNT) == 32 && sizeof(VertexPCT) == 24 &&
              sizeof(VertexPC) == 16);

enum class Layout : uint8_t { PT, PNT, PCT, PC };
constexpr int Stride(Layout l) {
  return l == Layout::PT ? 20 : l == Layout::PNT ? 32 : l == Layout::PCT ? 24 : 16;
}

enum class Primitive : uint8_t { TriangleList, TriangleStrip, LineList };

// ---- render states -------------------------------------------------------------------
enum class Blend : uint8_t { Zero, One, SrcAlpha, InvSrcAlpha, SrcColor, InvSrcColor, DestAlpha, InvDestAlpha };
enum class Compare : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class Cull : uint8_t { None, CW, CCW };
enum class StencilOp : uint8_t { Keep, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
// Texture stage 0 operation for colour and for alpha; the texture argument of a stage
// without a texture reads as opaque white, so a missing texture draws untextured.
enum class StageOp : uint8_t { SelectTexture, SelectDiffuse, Modulate };
enum class Filter : uint8_t { Point, Linear };
enum class Address : uint8_t { Wrap, Clamp, Mirror };

struct StencilState {
  bool enable = false;
  Compare func = Compare::Always;
  uint8_t ref = 0, readMask = 0xFF, writeMask = 0xFF;
  StencilOp fail = StencilOp::Keep, depthFail = StencilOp::Keep, pass = StencilOp::Keep;
  friend bool operator==(const StencilState&, const StencilState&) = default;
};

struct Material {
  Color4 diffuse{1, 1, 1, 1}, ambient{0, 0, 0, 1}, specular{1, 1, 1, 1}, emissive{0, 0, 0, 1};
  float power = 2.0f;
  friend bool operator==(const Material&, const Material&) = default;
};

enum class LightType : uint8_t { Point = 1, Spot = 2, Directional = 3 };
struct Light {
  LightType type = LightType::Directional;
  Color4 diffuse{1, 1, 1, 0}, specular{0, 0, 0, 0}, ambient{0, 0, 0, 0};
  Vector3 position{}, direction{0, 0, 1};
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;  // spot inner and outer cone angles, radians
  friend bool operator==(const Light&, const Light&) = default;
};
constexpr int kMaxLights = 8;
constexpr int kMaxStages = 16;

// ---- program constants (user shader programs) ----------------------------------------
struct ProgramConstant {
  std::string name;
  int location = -1;  // -1: sampler or unknown
  int rows = 1, cols = 1;  // 1x1 scalar, 1x4 vector, 4x4 matrix
  bool isFloat = true, isSampler = false;
  int samplerStage = -1;  // the stage a sampler reads
  std::vector<float> defaults;  // the value right after linking (float constants)
};

// Per-frame counters; state changes count only calls that changed a value.
struct FrameStats {
  int drawCalls = 0;
  int stateChanges = 0;
  int triangles = 0;
  int bufferUpdates = 0;
};

struct DeviceDesc {
  int width = 640, height = 480;
  bool fullscreen = false;
};

class Device {
 public:
  virtual ~Device() = default;

  // ---- frame ----
  virtual int Width() const = 0;   // size of the current target in pixels
  virtual int Height() const = 0;
  virtual void Clear(bool target, bool depth, bool stencil, uint32_t argb, float z, uint8_t s) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  // Shows the back buffer. False when the swap failed; the device stays usable.
  virtual bool Present() = 0;
  // Counters of the frame since the last Present (or since creation).
  virtual const FrameStats& Stats() const = 0;
  virtual const FrameStats& LastFrameStats() const = 0;
  // RGBA bytes, rows top to bottom, of the current target's rectangle.
  virtual bool ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;

  // ---- transforms ----
  virtual void SetWorld(const Matrix& m) = 0;
  virtual void SetView(const Matrix& m) = 0;
  virtual void SetProjection(const Matrix& m) = 0;
  virtual const Matrix& World() const = 0;
  virtual const Matrix& View() const = 0;
  virtual const Matrix& Projection() const = 0;

  // ---- render states ----
  virtual void SetAlphaBlend(bool on) = 0;
  virtual void SetBlendFunc(Blend src, Blend dst) = 0;
  virtual void SetSrcBlend(Blend src) = 0;
  virtual void SetDestBlend(Blend dst) = 0;
  virtual void SetAlphaTest(bool on) = 0;
  virtual void SetAlphaRef(uint8_t ref) = 0;
  virtual void SetAlphaFunc(Compare func) = 0;
  virtual void SetDepthTest(bool on) = 0;
  virtual void SetDepthWrite(bool on) = 0;
  virtual void SetCull(Cull mode) = 0;
  virtual void SetLighting(bool on) = 0;
  virtual void SetSpecular(bool on) = 0;
  virtual void SetNormalizeNormals(bool on) = 0;
  virtual void SetAmbient(uint32_t argb) = 0;  // global ambient light
  virtual void SetFog(bool on) = 0;            // linear table fog
  virtual void SetFogColor(uint32_t argb) = 0;
  virtual void SetFogStart(float start) = 0;
  virtual void SetFogEnd(float end) = 0;
  virtual void SetStencil(const StencilState& s) = 0;
  virtual void SetColorOp(StageOp op) = 0;  // texture stage 0
  virtual void SetAlphaOp(StageOp op) = 0;
  virtual void SetSampler(int stage, Filter minMag, Address address) = 0;
  // Draws touch only the rectangle (pixels of the current target, y down) while on;
  // clears and presents always reach the whole target.
  virtual void SetScissor(bool on, int x, int y, int w, int h) = 0;

  // ---- lights and material ----
  virtual void SetLight(int index, const Light& light) = 0;
  virtual void EnableLight(int index, bool on) = 0;
  virtual void SetMaterial(const Material& m) = 0;
  virtual const Material& CurrentMaterial() const = 0;

  // ---- textures ----
  // RGBA8 pixels, rows top to bottom; pixels may be empty (contents undefined).
  virtual Texture CreateTexture(int w, int h, std::span<const uint8_t> rgba) = 0;
  virtual void UpdateTexture(Texture t, int x, int y, int w, int h, std::span<const uint8_t> rgba) = 0;
  // A texture that can be drawn into (with its own depth-stencil) and then sampled.
  virtual Texture CreateRenderTarget(int w, int h) = 0;
  virtual void DestroyTexture(Texture t) = 0;
  virtual bool TextureSize(Texture t, int& w, int& h) const = 0;
  // Draws go to t, or to the back buffer when t is none.
  virtual void SetRenderTarget(Texture t) = 0;
  virtual void SetTexture(int stage, Texture t) = 0;

  // ---- buffers ----
  // Static buffers are filled once; dynamic ones are refilled every frame. Sizes in bytes.
  virtual Buffer CreateVertexBuffer(size_t bytes, bool dynamic, const void* data = nullptr) = 0;
  // 16-bit indices.
  virtual Buffer CreateIndexBuffer(size_t count, bool dynamic, const uint16_t* data = nullptr) = 0;
  virtual void UpdateBuffer(Buffer b, size_t offsetBytes, const void* data, size_t bytes) = 0;
  virtual void DestroyBuffer(Buffer b) = 0;

  // ---- drawing ----
  // Indexed draw from buffers: indices [firstIndex, firstIndex + primitives*k) over
  // vertices [0, vertexCount) of vb read with layout.
  virtual void DrawIndexed(Primitive p, Layout layout, Buffer vb, Buffer ib, int vertexCount,
                           int firstIndex, int primitiveCount) = 0;
  virtual void Draw(Primitive p, Layout layout, Buffer vb, int firstVertex, int primitiveCount) = 0;
  // Draws from caller memory through the device's own stream buffers (no allocation once
  // warm): small quads, glyph runs, selection boxes. indices may be empty.
  virtual void DrawUser(Primitive p, Layout layout, const void* vertices, int vertexCount,
                        std::span<const uint16_t> indices) = 0;

  // ---- user shader programs ----
  // GLSL 330 sources. Attributes: 0 position, 1 normal, 2 colour (vec4, rgba), 3 uv.
  // Empty handle and error text on failure.
  virtual Program CreateProgram(const std::string& vertexSource, const std::string& pixelSource,
                                std::string& error) = 0;
  virtual void DestroyProgram(Program p) = 0;
  // Active constants in declaration order as the compiler reports them.
  virtual const std::vector<ProgramConstant>& Constants(Program p) const = 0;
  // Draws use p instead of the fixed pipeline until set back to none.
  virtual void SetProgram(Program p) = 0;
  virtual void SetConstantFloat(Program p, int location, float v) = 0;
  virtual void SetConstantVector(Program p, int location, const float v[4]) = 0;
  virtual void SetConstantMatrix(Program p, int location, const Matrix& m) = 0;
  // Binds sampler constant to a texture stage.
  virtual void SetSamplerStage(Program p, int location, int stage) = 0;

  // ---- game shader pairs (platform/gfx/shader_translate.h) ----
  // Links a vertex and a pixel stage. Translated stages keep their constants in register
  // arrays (SetRegisters) and their samplers on the stages the translation names; as-is
  // GLSL stages get the user-program prelude (orvClip) and list their uniforms in
  // Constants. On failure: empty handle, the device's text and the stage it refused.
  virtual Program CreateShaderProgram(const TranslatedShader& vs, const TranslatedShader& ps, std::string& error,
                                      ShaderStage& failed) = 0;
  // Writes count floats from offset into a translated stage's registers; they reach the
  // GPU before the next draw with the program.
  virtual void SetRegisters(Program p, ShaderStage stage, int offset, const float* v, int count) = 0;
};

// Why a device could not be made.
enum class CreateFailure : uint8_t {
  None,
  NoGraphics,    // no GL context at all
  NoShaders,     // GL below 3.3 or the pipeline's shaders do not build
  NoBackBuffer,  // the back buffer (colour + depth-stencil) cannot be made
};

// Device on the application window (made with openGL = true). Null, a reason and its kind
// on failure.
std::unique_ptr<Device> CreateGlDevice(platform::Window& window, const DeviceDesc& desc, std::string& error,
                                       CreateFailure* why = nullptr);
// Device with its own hidden window of the given size: tests, benchmarks, shots without a display.
std::unique_ptr<Device> CreateHiddenGlDevice(const DeviceDesc& desc, std::string& error,
                                             CreateFailure* why = nullptr);
// Device that draws nothing: keeps states and resource handles, reads back black.
std::unique_ptr<Device> CreateNullDevice(const DeviceDesc& desc);

// Writes RGBA rows (top to bottom) as a PNG file (UTF-8 path). False on failure.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace gfx
