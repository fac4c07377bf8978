/*
 * Reads a vertex and pixel shader pair from files, translates each, links them on the device and
 * builds a constant table for each stage. Later setters index these tables by (kind, handle): kind
 * 0 is the vertex table and 1 the pixel table. Load fills the tables, matches the built-in names
 * against the vertex table only and lists the user constants. Apply binds the program and the
 * textures recorded by BindSampler. Setters write a constant by uniform location when the entry
 * has one, and otherwise as registers at the entry's offset.
 */
#include "render/shader_program.h"

#include <cctype>

#include "platform/fs.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "shell/report.h"

namespace {

// In the same order as the Builtin enum, because kBuiltinNames[b] fills builtins[b]; the two lists
// must change together.
constexpr const char* kBuiltinNames[CShaderProgram::kBuiltinCount] = {
    "matView", "matViewProj", "matWorld", "vLightDir", "vCameraDir", "vMtrlAmbient", "vMtrlDiffuse",
    "vMtrlSpecular", "vMtrlEmissive", "vLightAmbient", "vLightDiffuse", "vLightSpecular"};

// Linear search in which the first of several equal names wins; -1 when the name is absent.
int Find(const std::vector<gfx::ShaderConstant>& table, std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return static_cast<int>(i);
  return -1;
}

// Whole-identifier match that searches again from p + 1 after each rejected hit. Example, word "a"
// in "b = a_1 + a;": the hit at 4 is followed by '_' and rejected, and the hit at 10 is followed
// by ';' and accepted.
bool IsWordIn(std::string_view text, std::string_view word) {
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1)) {
    bool before = p == 0 || !ident(text[p - 1]);
    // The end of the text counts as a boundary.
    bool after = p + word.size() >= text.size() || !ident(text[p + word.size()]);
    if (before && after) return true;
  }
  return false;
}

// An as-is GLSL program's uniforms go to the table of each stage whose text names them.
void SplitUniforms(const std::vector<gfx::ProgramConstant>& uniforms, const gfx::TranslatedShader& vs,
                   const gfx::TranslatedShader& ps, std::vector<gfx::ShaderConstant>& vt,
                   std::vector<gfx::ShaderConstant>& pt) {
  // A uniform named in both texts goes into both tables and one named in neither is dropped; both
  // copies keep the same location, so setting either writes the same uniform.
  for (const gfx::ProgramConstant& u : uniforms) {
    gfx::ShaderConstant c;
    c.name = u.name;
    c.isFloat = u.isFloat;
    c.isSampler = u.isSampler;
    c.rows = u.rows;
    c.cols = u.cols;
    c.location = u.location;
    c.samplerIndex = u.samplerStage;
    c.defaults = u.defaults;
    if (IsWordIn(vs.glsl, u.name)) vt.push_back(c);
    if (IsWordIn(ps.glsl, u.name)) pt.push_back(c);
  }
}

}  // namespace

bool CShaderProgram::Load(gfx::Device* device, std::string_view vsFile, std::string_view psFile) {
  // On any failure below, the tables are left empty, but device_ and the two file names stay set.
  Release();
  device_ = device;
  vertexFile = std::string(vsFile);
  pixelFile = std::string(psFile);
  gfx::TranslatedShader vs, ps;
  std::string text, messages;
  // A file that cannot be read compiles as empty source, which the compiler refuses.
  text.clear();
  platform::ReadWholeFile(vertexFile, text);
  if (!gfx::TranslateShader(gfx::ShaderStage::Vertex, text, vs, messages)) {
    report::GlobalMessage(messages + ":" + vertexFile);
    return false;
  }
  text.clear();
  platform::ReadWholeFile(pixelFile, text);
  if (!gfx::TranslateShader(gfx::ShaderStage::Pixel, text, ps, messages)) {
    report::GlobalMessage(messages + ":" + pixelFile);
    return false;
  }
  // Without a device the sources are only translated: program stays empty, so Loaded is false, and
  // an as-is stage ends up with no constants because the split below is skipped.
  if (device_) {
    gfx::ShaderStage failed = gfx::ShaderStage::Vertex;
    std::string error;
    program = device_->CreateShaderProgram(vs, ps, error, failed);
    if (!program) {
      if (failed == gfx::ShaderStage::Vertex) report::GlobalMessage("CreateVertexShader Failed:" + vertexFile);
      else report::GlobalMessage("CreatePixelShader Failed:" + pixelFile);
      report::LinkMessage(error);
      return false;
    }
  }
  // The split fills both tables, but the next two lines replace each stage that is not as-is with
  // its translation's constants, so only as-is stages keep the split result.
  if (vs.asIs || ps.asIs) {
    if (device_) SplitUniforms(device_->Constants(program), vs, ps, vertexConstants, pixelConstants);
  }
  if (!vs.asIs) vertexConstants = std::move(vs.constants);
  if (!ps.asIs) pixelConstants = std::move(ps.constants);
  // Built-ins are looked up in the vertex table only; a name that only the pixel stage declares
  // stays -1 and is never set.
  for (int b = 0; b < kBuiltinCount; ++b) builtins[b] = Find(vertexConstants, kBuiltinNames[b]);
  userConstants.clear();
  // Only scalar vertex floats become user constants, but every float pixel constant of any shape
  // does. SetFloat later writes a scalar, or a row vector's first component (zeroing the rest when
  // it goes by location). By location it writes nothing to a matrix.
  for (size_t i = 0; i < vertexConstants.size(); ++i) {
    const gfx::ShaderConstant& c = vertexConstants[i];
    if (c.isFloat && c.rows == 1 && c.cols == 1) userConstants.push_back({c.name, 0, static_cast<int>(i)});
  }
  for (size_t i = 0; i < pixelConstants.size(); ++i)
    if (pixelConstants[i].isFloat) userConstants.push_back({pixelConstants[i].name, 1, static_cast<int>(i)});
  return true;
}

void CShaderProgram::Release() {
  // The program is destroyed only while DeviceAlive(device_) holds; device_ itself is kept.
  // Built-ins go back to -1 so every setter skips them until the next Load.
  if (DeviceAlive(device_) && program) device_->DestroyProgram(program);
  program = {};
  vertexConstants.clear();
  pixelConstants.clear();
  samplers.clear();
  userConstants.clear();
  vertexFile.clear();
  pixelFile.clear();
  for (int& b : builtins) b = -1;
}

// Samplers are looked up in the pixel table only. Bindings pile up: binding the same name twice
// adds a second pair, and Apply sets both in order, so the last one wins.
void CShaderProgram::BindSampler(std::string_view name, CTexture* texture) {
  int i = Find(pixelConstants, name);
  if (i < 0 || !pixelConstants[i].isSampler) return;
  samplers.emplace_back(pixelConstants[i].samplerIndex, texture);
}

// Stages outside [0, kMaxStages) are skipped, and a null texture pointer unbinds its stage.
void CShaderProgram::Apply() {
  if (!device_) return;
  device_->SetProgram(program);
  for (auto& [stage, texture] : samplers)
    if (stage >= 0 && stage < gfx::kMaxStages) device_->SetTexture(stage, texture ? texture->texture : gfx::Texture{});
}

void CShaderProgram::Unset() {
  if (device_) device_->SetProgram({});
}

// The bounds check turns a -1 or stale handle into null, so every setter ignores it.
const gfx::ShaderConstant* CShaderProgram::Constant(int kind, int handle) const {
  const auto& table = kind == 0 ? vertexConstants : pixelConstants;
  if (handle < 0 || handle >= static_cast<int>(table.size())) return nullptr;
  return &table[handle];
}

void CShaderProgram::SetFloat(int kind, int handle, float v) {
  const gfx::ShaderConstant* c = Constant(kind, handle);
  if (!device_ || !c || !c->isFloat) return;
  // When the entry has a location, the shape must match the setter or nothing is written;
  // otherwise one float goes to the register at the entry's offset.
  if (c->location >= 0) {
    if (c->rows == 1 && c->cols == 1) {
      device_->SetConstantFloat(program, c->location, v);
    } else if (c->rows == 1) {
      const float four[4] = {v, 0, 0, 0};
      device_->SetConstantVector(program, c->location, four);
    }
    return;
  }
  device_->SetRegisters(program, kind == 0 ? gfx::ShaderStage::Vertex : gfx::ShaderStage::Pixel, c->offset, &v, 1);
}

void CShaderProgram::SetVector(int kind, int handle, const float v[4]) {
  const gfx::ShaderConstant* c = Constant(kind, handle);
  if (!device_ || !c || !c->isFloat) return;
  if (c->location >= 0) {
    if (c->rows == 1 && c->cols == 4) device_->SetConstantVector(program, c->location, v);
    return;
  }
  // By register, a row vector writes cols floats and anything taller writes one full register of
  // four; for example, a float3 writes 3 floats, and a 4x4 entry set through SetVector writes only
  // its first register.
  device_->SetRegisters(program, kind == 0 ? gfx::ShaderStage::Vertex : gfx::ShaderStage::Pixel, c->offset, v,
                        c->rows == 1 ? c->cols : 4);
}

void CShaderProgram::SetMatrix(int kind, int handle, const Matrix& m) {
  const gfx::ShaderConstant* c = Constant(kind, handle);
  if (!device_ || !c || !c->isFloat) return;
  if (c->location >= 0) {
    if (c->rows == 4 && c->cols == 4) device_->SetConstantMatrix(program, c->location, m);
    return;
  }
  // Register r holds row r, or column r of a matrix packed by columns.
  float regs[16] = {};
  // Example: a 4x3 matrix packed by rows gives count 4 and width 3, which writes 4*3+3 = 15
  // floats, so the last register is one short. Packed by columns it gives count 3 and width 4,
  // which writes 12 floats.
  int count = c->columnRegisters ? c->cols : c->rows;
  int width = c->columnRegisters ? c->rows : c->cols;
  // A shape wider or taller than four registers writes nothing.
  if (count > 4 || width > 4) return;
  for (int r = 0; r < count; ++r)
    for (int k = 0; k < width; ++k) regs[4 * r + k] = c->columnRegisters ? m.m[k][r] : m.m[r][k];
  device_->SetRegisters(program, kind == 0 ? gfx::ShaderStage::Vertex : gfx::ShaderStage::Pixel, c->offset, regs,
                        4 * (count - 1) + width);
}

void CShaderProgram::SetBuiltinVector(Builtin b, float x, float y, float z, float w) {
  // A built-in missing from the vertex table is skipped, so a shader may leave out any of them.
  if (builtins[b] < 0) return;
  const float v[4] = {x, y, z, w};
  SetVector(0, builtins[b], v);
}

void CShaderProgram::SetViewAndLight(const CCamera& camera, const LightRecord& l) {
  if (builtins[kMatView] >= 0) SetMatrix(0, builtins[kMatView], camera.view);
  if (builtins[kMatViewProj] >= 0) SetMatrix(0, builtins[kMatViewProj], camera.viewProjection);
  // The light direction points from the light's current position to its current look-at point,
  // with w 0.
  Vector3 dir = l.lookAt.current - l.position.current;
  SetBuiltinVector(kLightDir, dir.x, dir.y, dir.z, 0);
  SetBuiltinVector(kCameraDir, camera.direction.x, camera.direction.y, camera.direction.z, 0);
  auto color = [&](Builtin b, const Color4& c) { SetBuiltinVector(b, c.r, c.g, c.b, c.a); };
  color(kLightAmbient, l.ambient.current);
  color(kLightDiffuse, l.diffuse.current);
  color(kLightSpecular, l.specular.current);
}

void CShaderProgram::SetPartConstants(const Matrix& world, const gfx::Material& m) {
  if (builtins[kMatWorld] >= 0) SetMatrix(0, builtins[kMatWorld], world);
  auto color = [&](Builtin b, const Color4& c) { SetBuiltinVector(b, c.r, c.g, c.b, c.a); };
  color(kMtrlAmbient, m.ambient);
  color(kMtrlDiffuse, m.diffuse);
  color(kMtrlSpecular, m.specular);
  color(kMtrlEmissive, m.emissive);
}

// Entries with handle -1, or with a kind other than 0 or 1, are skipped; each value is a single
// float written through SetFloat.
void CShaderProgram::SetUserValues(std::span<const ShaderValue> values) {
  for (const ShaderValue& v : values)
    if (v.handle >= 0 && (v.kind == 0 || v.kind == 1)) SetFloat(v.kind, v.handle, v.value);
}

// Sends each float constant's declared defaults. A scalar is sent as it is and a row vector is
// padded with zeros. Anything else fills a matrix row by row using cols: for a 3x3 default of 9
// values, k=4 goes to m[1][1] and k=8 to m[2][2].
void CShaderProgram::ResetDefaults() {
  for (int kind = 0; kind < 2; ++kind) {
    const auto& table = kind == 0 ? vertexConstants : pixelConstants;
    for (size_t i = 0; i < table.size(); ++i) {
      const gfx::ShaderConstant& c = table[i];
      if (c.defaults.empty() || !c.isFloat) continue;
      int h = static_cast<int>(i);
      if (c.rows == 1 && c.cols == 1) {
        SetFloat(kind, h, c.defaults[0]);
      } else if (c.rows == 1) {
        float v[4] = {};
        for (size_t k = 0; k < c.defaults.size() && k < 4; ++k) v[k] = c.defaults[k];
        SetVector(kind, h, v);
      } else {
        Matrix m;
        for (size_t k = 0; k < c.defaults.size() && k < 16; ++k)
          m.m[k / c.cols % 4][k % c.cols] = c.defaults[k];
        SetMatrix(kind, h, m);
      }
    }
  }
}

// Returns an index into userConstants, not a table handle; it is also the position in
// MakeValueList's result.
int CShaderProgram::FindUserConstant(std::string_view name) const {
  for (size_t i = 0; i < userConstants.size(); ++i)
    if (userConstants[i].name == name) return static_cast<int>(i);
  return -1;
}

// Same order as userConstants, so FindUserConstant's index addresses this list; each entry carries
// the kind and handle that SetUserValues needs.
std::vector<ShaderValue> CShaderProgram::MakeValueList() const {
  std::vector<ShaderValue> list;
  list.reserve(userConstants.size());
  for (const UserConstant& u : userConstants) list.push_back({u.kind, u.handle, 0.0f});
  return list;
}
