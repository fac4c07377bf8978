// Game shader sources to the GL device's GLSL 3.30. Game data ships HLSL written for the
// classic vertex and pixel shader profiles (entry point "Main"); it goes through the
// HLSL front end to SPIR-V and back out as GLSL. A text that begins with "#version" is
// GLSL already and is used as it is (its constants are read from the linked program).
//
// A translated stage keeps its global constants in one array of vec4 registers; each
// constant of the table names its first float there. Vertex inputs are bound by semantic
// to the device's attribute slots (POSITION, NORMAL, COLOR0, TEXCOORD0), the "POSITION"
// output becomes the clip position, and vertex outputs meet pixel inputs by semantic.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class ShaderStage : unsigned char { Vertex, Pixel };

struct ShaderConstant {
  std::string name;
  bool isFloat = true, isSampler = false;
  int rows = 1, cols = 1;       // as declared: float 1x1, float4 1x4, float4x4 4x4
  int offset = -1;              // first float in the stage's register array; -1 none
  bool columnRegisters = false;  // matrix stored one column per register
  int samplerIndex = -1;        // sampler register (texture stage)
  std::string glslName;         // a translated sampler's name in the GLSL text
  int location = -1;            // uniform location of an as-is GLSL program
  std::vector<float> defaults;  // declared initial value, rows * cols floats, or empty
};

struct TranslatedShader {
  ShaderStage stage = ShaderStage::Vertex;
  bool asIs = false;            // GLSL source used unchanged
  std::string glsl;             // complete GLSL 3.30 source
  int registerFloats = 0;       // size of the register array in floats (multiple of 4)
  std::vector<ShaderConstant> constants;
};

// The uniform array names of translated stages.
constexpr const char* kVertexRegisters = "orv_vc";
constexpr const char* kPixelRegisters = "orv_pc";

// False when the front end or the translation reports anything at all (a warning too);
// messages then holds the compiler's text.
bool TranslateShader(ShaderStage stage, std::string_view source, TranslatedShader& out, std::string& messages);

// Initial values of global constants as written in HLSL source ("float f = 0.5;",
// "float4 v = {1, 2, 3, 4};", "float2 v = float2(1, 2);"), by name.
struct DeclaredDefault {
  std::string name;
  std::vector<float> values;
};
std::vector<DeclaredDefault> ReadDeclaredDefaults(std::string_view source);
// The first global name declared twice, or "". The front end cannot be given such
// source (it fails on it in ways it does not recover from).
std::string FindRedeclaredGlobal(std::string_view source);

}  // namespace gfx
