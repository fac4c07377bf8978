// A vertex and pixel shader pair compiled from game files at load, with its two constant
// tables, the built-in constants the engine fills from the camera, the first light and
// the drawn part, the textures bound to pixel samplers by name, and the user constants
// scripts set per object instance.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"

class CCamera;
class CTexture;
struct LightRecord;

// One entry of a constant value list: kind 0 vertex, 1 pixel; handle indexes that
// stage's constant table.
struct ShaderValue {
  int kind = 0;
  int handle = -1;
  float value = 0.0f;
};

class CShaderProgram {
 public:
  enum Builtin {
    kMatView, kMatViewProj, kMatWorld, kLightDir, kCameraDir, kMtrlAmbient, kMtrlDiffuse, kMtrlSpecular,
    kMtrlEmissive, kLightAmbient, kLightDiffuse, kLightSpecular, kBuiltinCount
  };
  struct UserConstant {
    std::string name;
    int kind = 0;
    int handle = -1;
  };

  CShaderProgram() = default;
  ~CShaderProgram() { Release(); }
  CShaderProgram(const CShaderProgram&) = delete;
  CShaderProgram& operator=(const CShaderProgram&) = delete;

  // Compiles both files (paths as given, "$" already resolved) on device; null device
  // or none: the program still gets its tables. Failures go out as global messages.
  bool Load(gfx::Device* device, std::string_view vertexFile, std::string_view pixelFile);
  // Binds texture to the pixel sampler called name; an unknown name binds nothing.
  void BindSampler(std::string_view name, CTexture* texture);
  void Apply();
  void SetViewAndLight(const CCamera& camera, const LightRecord& light0);
  void SetPartConstants(const Matrix& world, const gfx::Material& material);
  void SetUserValues(std::span<const ShaderValue> values);
  void ResetDefaults();
  void Unset();
  // Position of the first user constant called exactly name, or -1.
  int FindUserConstant(std::string_view name) const;
  // One entry per user constant, value 0.
  std::vector<ShaderValue> MakeValueList() const;
  void Release();
  bool Loaded() const { return static_cast<bool>(program); }

  std::string vertexFile, pixelFile;
  std::vector<gfx::ShaderConstant> vertexConstants, pixelConstants;
  int builtins[kBuiltinCount];
  std::vector<std::pair<int, CTexture*>> samplers;  // (sampler register, texture)
  std::vector<UserConstant> userConstants;
  gfx::Program program;

 private:
  const gfx::ShaderConstant* Constant(int kind, int handle) const;
  void SetFloat(int kind, int handle, float v);
  void SetVector(int kind, int handle, const float v[4]);
  void SetMatrix(int kind, int handle, const Matrix& m);
  void SetBuiltinVector(Builtin b, float x, float y, float z, float w);

  gfx::Device* device_ = nullptr;
};
