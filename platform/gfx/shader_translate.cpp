/*
 * Translates one shader stage to GLSL 3.30. A source starting with "#version" passes through
 * unchanged. Any other source is checked for redeclared globals, then compiled from HLSL to SPIR-V
 * by glslang (in an isolated process when one can be started), then reflected and rewritten to
 * GLSL by SPIRV-Cross. The back end flattens the single uniform block into one register array,
 * renames samplers and varyings, and binds vertex inputs to fixed attribute slots by semantic.
 * Declared defaults from the HLSL text are attached last, because the constants table exists only
 * after the back end.
 */
#include "platform/gfx/shader_translate.h"

#include "platform/isolate.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gfx {
namespace {

// An optional three-byte leading marker and leading whitespace are skipped. A comment before
// "#version" makes the text count as HLSL.
bool StartsWithVersion(std::string_view s) {
  size_t i = 0;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  return s.substr(i, 8) == "#version";
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// "COLOR" and "COLOR0" are one semantic; so are "TEXCOORD" and "TEXCOORD0".
std::string NormalSemantic(std::string_view s) {
  std::string u = Upper(s);
  // Only these four names gain a '0'. So "Color" becomes "COLOR0", "TEXCOORD1" stays as it is, and
  // "SV_Position" becomes "SV_POSITION".
  if (u == "COLOR" || u == "TEXCOORD" || u == "NORMAL" || u == "POSITION") u += '0';
  return u;
}

bool IsPosition(const std::string& sem) { return sem == "POSITION0" || sem == "SV_POSITION"; }

// Device attribute slots: 0 position, 1 normal, 2 colour, 3 texture coordinate.
int InputSlot(const std::string& sem, int& nextFree) {
  if (sem == "POSITION0") return 0;
  if (sem == "NORMAL0") return 1;
  if (sem == "COLOR0") return 2;
  if (sem == "TEXCOORD0") return 3;
  return nextFree++;
}

// Varyings take one GLSL name per semantic so the two stages link by name.
std::string VaryingName(const std::string& sem) {
  // Characters that are not alphanumeric become '_', so "SV_POSITION" becomes "orv_v_SV_POSITION".
  std::string n = "orv_v_";
  for (char c : sem) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

void ProcessInit() {
  // The function-local static makes InitializeProcess run once, before any TShader is used. Both
  // FrontEnd and RunFrontEnd call this.
  static bool done = glslang::InitializeProcess();
  (void)done;
}

// HLSL to SPIR-V; false with the front end's text when it says anything.
bool RunFrontEnd(ShaderStage stage, std::string_view source, std::vector<unsigned>& spirv, std::string& messages) {
  ProcessInit();
  EShLanguage lang = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
  glslang::TShader shader(lang);
  std::string text(source);
  const char* str = text.c_str();
  int len = static_cast<int>(text.size());
  const char* name = "";
  shader.setStringsWithLengthsAndNames(&str, &len, &name, 1);
  shader.setEntryPoint("Main");
  shader.setSourceEntryPoint("Main");
  shader.setEnvInput(glslang::EShSourceHlsl, lang, glslang::EShClientVulkan, 100);
  shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  shader.setEnvTargetHlslFunctionality1();  // keeps the semantics on the interface
  auto flags = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl |
                                        EShMsgHlslDX9Compatible);
  bool ok = shader.parse(GetDefaultResources(), 100, false, flags);
  messages = shader.getInfoLog();
  // A failed parse with an empty log still gets text, so a false return always carries a message.
  if (!ok || !messages.empty()) {
    if (messages.empty()) messages = "shader did not compile";
    return false;
  }
  glslang::TProgram program;
  program.addShader(&shader);
  // Link warnings fail the stage just as compile warnings do.
  if (!program.link(flags) || program.getInfoLog()[0]) {
    messages = program.getInfoLog();
    if (messages.empty()) messages = "shader did not link";
    return false;
  }
  spv::SpvBuildLogger logger;
  glslang::SpvOptions options;
  glslang::GlslangToSpv(*program.getIntermediate(lang), spirv, &logger, &options);
  messages = logger.getAllMessages();
  // Messages from the SPIR-V generator, or an empty module, also count as failure.
  return messages.empty() && !spirv.empty();
}

// The front end fails on some malformed sources in ways it does not survive, so it runs
// in a child process: a crash or hang there fails the compile, not the game. The child
// gets the stage byte and the source, and sends back a status byte, the message length
// and text, then the SPIR-V words.
void FrontEndApart(std::string_view input, std::string& reply) {
  // A missing or zero first byte means vertex, and anything else means pixel. This matches the
  // byte FrontEnd puts in front of the source.
  const ShaderStage stage = input.empty() || input[0] == 0 ? ShaderStage::Vertex : ShaderStage::Pixel;
  std::vector<unsigned> words;
  std::string text;
  const char ok = RunFrontEnd(stage, input.substr(input.empty() ? 0 : 1), words, text) ? 1 : 0;
  const uint64_t len = text.size();
  reply.assign(1, ok);
  // The length is written in native byte order, as FrontEnd reads it back with memcpy.
  reply.append(reinterpret_cast<const char*>(&len), sizeof len);
  reply += text;
  reply.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(unsigned));
}
// FrontEnd passes this to RunIsolated, which runs FrontEndApart on the input and returns its
// reply.
const platform::IsolatedWork kFrontEndApart("hlsl-front-end", FrontEndApart);

bool FrontEnd(ShaderStage stage, std::string_view source, std::vector<unsigned>& spirv, std::string& messages) {
  ProcessInit();
  std::string input(1, stage == ShaderStage::Vertex ? 0 : 1);
  input += source;
  platform::IsolatedResult run = platform::RunIsolated(kFrontEndApart, input, {30, 2048});
  // If the child cannot be started at all, the front end runs in this process instead.
  if (run.end == platform::IsolatedEnd::NotStarted) return RunFrontEnd(stage, source, spirv, messages);
  const std::string& reply = run.reply;
  uint64_t len = 0;
  const size_t head = 1 + sizeof len;
  // A crash, a hang, or a reply shorter than the status byte plus the length field all give the
  // same generic error.
  if (run.end != platform::IsolatedEnd::Done || reply.size() < head) {
    messages = "ERROR: the shader compiler failed on this source";
    return false;
  }
  std::memcpy(&len, reply.data() + 1, sizeof len);
  // The length is checked against the bytes actually received, and what follows must be whole
  // words. For example, 9 header bytes, then 5 text bytes, then 8 more give a 5-character message
  // and 2 words.
  if (len > reply.size() - head || (reply.size() - head - len) % sizeof(unsigned) != 0) {
    messages = "ERROR: the shader compiler failed on this source";
    return false;
  }
  messages.assign(reply, head, len);
  spirv.resize((reply.size() - head - len) / sizeof(unsigned));
  if (!spirv.empty()) std::memcpy(spirv.data(), reply.data() + head + len, spirv.size() * sizeof(unsigned));
  // RunFrontEnd's result decides success. It is true only when no message was produced.
  return reply[0] == 1;
}

// Owns the SPIRV-Cross context. Every object made from it (IR, compiler, resources, options,
// result text) is released with it, so nothing here frees them individually.
struct Context {
  spvc_context ctx = nullptr;
  Context() { spvc_context_create(&ctx); }
  ~Context() {
    if (ctx) spvc_context_destroy(ctx);
  }
};

int CountOf(size_t n) { return static_cast<int>(n); }

// The global constant block: its members become the table, the block one register array.
bool ReadBlock(spvc_compiler comp, const spvc_reflected_resource& block, ShaderStage stage, TranslatedShader& out,
               std::string& messages) {
  spvc_type type = spvc_compiler_get_type_handle(comp, block.base_type_id);
  size_t size = 0;
  spvc_compiler_get_declared_struct_size(comp, type, &size);
  // The declared size is rounded up to whole 16-byte registers, then counted in floats. For
  // example, 36 bytes becomes 3 registers, which is 12 floats.
  out.registerFloats = CountOf((size + 15) / 16 * 4);
  unsigned members = spvc_type_get_num_member_types(type);
  for (unsigned i = 0; i < members; ++i) {
    spvc_type m = spvc_compiler_get_type_handle(comp, spvc_type_get_member_type(type, i));
    ShaderConstant c;
    c.name = spvc_compiler_get_member_name(comp, block.base_type_id, i);
    c.isFloat = spvc_type_get_basetype(m) == SPVC_BASETYPE_FP32;
    unsigned vec = spvc_type_get_vector_size(m), cols = spvc_type_get_columns(m);
    // For a matrix, rows takes the column count and cols the vector size. For a vector or scalar,
    // rows stays at 1 and only cols is set.
    if (cols > 1) {
      c.rows = static_cast<int>(cols);
      c.cols = static_cast<int>(vec);
    } else {
      c.cols = static_cast<int>(vec);
    }
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(comp, type, i, &offset);
    // The byte offset becomes a float index into the register array, so byte 32 is float 8, the
    // start of register 2.
    c.offset = static_cast<int>(offset / 4);
    // The RowMajor decoration is what marks a matrix as stored one column per register.
    c.columnRegisters = spvc_compiler_has_member_decoration(comp, block.base_type_id, i, SpvDecorationRowMajor);
    out.constants.push_back(std::move(c));
  }
  const char* array = stage == ShaderStage::Vertex ? kVertexRegisters : kPixelRegisters;
  spvc_compiler_set_name(comp, block.id, array);
  spvc_compiler_set_name(comp, block.base_type_id, array);  // the flattened array takes the type's name
  // Flattening turns the block into a plain uniform array named by kVertexRegisters or
  // kPixelRegisters. Each constant is then located by its float offset into it.
  spvc_compiler_flatten_buffer_block(comp, block.id);
  (void)messages;
  return true;
}

bool BackEnd(ShaderStage stage, const std::vector<unsigned>& spirv, TranslatedShader& out, std::string& messages) {
  Context c;
  // The comma expression sets messages and returns false.
  if (!c.ctx) return messages = "no translator context", false;
  spvc_parsed_ir ir = nullptr;
  spvc_compiler comp = nullptr;
  auto fail = [&] {
    messages = spvc_context_get_last_error_string(c.ctx);
    if (messages.empty()) messages = "shader translation failed";
    return false;
  };
  // The fail lambda reports the context's last error text, or a generic message when that is
  // empty.
  if (spvc_context_parse_spirv(c.ctx, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS) return fail();
  // With ownership capture, the compiler takes over the parsed IR.
  if (spvc_context_create_compiler(c.ctx, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &comp) !=
      SPVC_SUCCESS)
    return fail();
  spvc_resources res = nullptr;
  if (spvc_compiler_create_shader_resources(comp, &res) != SPVC_SUCCESS) return fail();
  auto list = [&](spvc_resource_type t) {
    const spvc_reflected_resource* r = nullptr;
    size_t n = 0;
    spvc_resources_get_resource_list_for_type(res, t, &r, &n);
    return std::pair{r, n};
  };

  auto [blocks, nBlocks] = list(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
  // The constants table assumes one register array per stage, so more than one uniform block is
  // refused.
  if (nBlocks > 1) return messages = "only the global constants are supported, not cbuffer blocks", false;
  if (nBlocks == 1 && !ReadBlock(comp, blocks[0], stage, out, messages)) return false;

  auto [samplers, nSamplers] = list(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
  for (size_t i = 0; i < nSamplers; ++i) {
    ShaderConstant s;
    s.name = samplers[i].name;
    s.isFloat = false;
    s.isSampler = true;
    unsigned binding = spvc_compiler_get_decoration(comp, samplers[i].id, SpvDecorationBinding);
    // A binding of 0 cannot be told apart from no binding, so it falls back to the list position.
    // Bindings 0 and 3 at positions 0 and 1 give 0 and 3, while two samplers both at binding 0
    // give 0 and 1.
    s.samplerIndex = binding ? static_cast<int>(binding) : static_cast<int>(i);
    s.location = -1;
    // Samplers become orv_s0, orv_s1 and so on, in list order. glslName records the new name for
    // lookup in the GLSL text.
    std::string glslName = "orv_s" + std::to_string(i);
    spvc_compiler_set_name(comp, samplers[i].id, glslName.c_str());
    s.glslName = glslName;
    out.constants.push_back(std::move(s));
  }

  auto [inputs, nIn] = list(SPVC_RESOURCE_TYPE_STAGE_INPUT);
  // Slots 0 to 3 are reserved for the four fixed semantics.
  int nextFree = 4;
  for (size_t i = 0; i < nIn; ++i) {
    std::string sem = NormalSemantic(spvc_compiler_get_decoration_string(comp, inputs[i].id, SpvDecorationUserSemantic));
    if (stage == ShaderStage::Vertex) {
      spvc_compiler_set_decoration(comp, inputs[i].id, SpvDecorationLocation, InputSlot(sem, nextFree));
    } else {
      // Pixel inputs lose their locations and take semantic-based names, so they link to vertex
      // outputs with the same semantic by name.
      spvc_compiler_unset_decoration(comp, inputs[i].id, SpvDecorationLocation);
      spvc_compiler_set_name(comp, inputs[i].id, VaryingName(sem).c_str());
    }
  }
  if (stage == ShaderStage::Vertex) {
    auto [outputs, nOut] = list(SPVC_RESOURCE_TYPE_STAGE_OUTPUT);
    for (size_t i = 0; i < nOut; ++i) {
      std::string sem = NormalSemantic(spvc_compiler_get_decoration_string(comp, outputs[i].id, SpvDecorationUserSemantic));
      if (IsPosition(sem)) {
        // The position output is turned into the built-in clip position instead of a located
        // varying.
        spvc_compiler_unset_decoration(comp, outputs[i].id, SpvDecorationLocation);
        spvc_compiler_set_decoration(comp, outputs[i].id, SpvDecorationBuiltIn, SpvBuiltInPosition);
      } else {
        spvc_compiler_unset_decoration(comp, outputs[i].id, SpvDecorationLocation);
        spvc_compiler_set_name(comp, outputs[i].id, VaryingName(sem).c_str());
      }
    }
  }

  spvc_compiler_options opts = nullptr;
  if (spvc_compiler_create_compiler_options(comp, &opts) != SPVC_SUCCESS) return fail();
  // Desktop GLSL 330 without the 420pack extension, so the output has no binding qualifiers.
  spvc_compiler_options_set_uint(opts, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
  spvc_compiler_options_set_bool(opts, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(opts, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
  if (stage == ShaderStage::Vertex) {
    // Our targets are drawn upside down and clip depth runs 0..1, as the classic API has it.
    spvc_compiler_options_set_bool(opts, SPVC_COMPILER_OPTION_FLIP_VERTEX_Y, SPVC_TRUE);
    // Fixing the depth convention maps the shader's 0..1 clip depth to GL's range.
    spvc_compiler_options_set_bool(opts, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_TRUE);
  }
  spvc_compiler_install_compiler_options(comp, opts);
  const char* result = nullptr;
  if (spvc_compiler_compile(comp, &result) != SPVC_SUCCESS || !result) return fail();
  // The result is copied into a std::string before Context's destructor destroys the context that
  // holds the text.
  out.glsl = result;
  return true;
}

}  // namespace

bool TranslateShader(ShaderStage stage, std::string_view source, TranslatedShader& out, std::string& messages) {
  // Resetting out keeps fields from an earlier translation from surviving a failure or the as-is
  // path.
  out = {};
  out.stage = stage;
  messages.clear();
  if (StartsWithVersion(source)) {
    out.asIs = true;
    out.glsl = std::string(source);
    return true;
  }
  // This check runs before the front end, which cannot be given such source.
  if (std::string twice = FindRedeclaredGlobal(source); !twice.empty()) {
    messages = "ERROR: '" + twice + "' : redefinition of a global name";
    return false;
  }
  std::vector<unsigned> spirv;
  if (!FrontEnd(stage, source, spirv, messages)) return false;
  if (!BackEnd(stage, spirv, out, messages)) return false;
  // Defaults go only to float constants that have none yet, so when one name is declared twice the
  // first declaration's values win. Names must match exactly.
  for (const DeclaredDefault& d : ReadDeclaredDefaults(source))
    for (ShaderConstant& c : out.constants)
      if (c.name == d.name && c.isFloat && c.defaults.empty()) c.defaults = d.values;
  return true;
}

}  // namespace gfx
