// fuzz-deps: orvane_gfx
// Shader sources: any bytes as a vertex and as a pixel shader through the HLSL front end
// and the translation, and through the reader of declared constant values. The front end
// runs in a child process (see isolated_child.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "isolated_child.h"
#include "platform/gfx/shader_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WatchIsolatedChildren();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (gfx::ShaderStage stage : {gfx::ShaderStage::Vertex, gfx::ShaderStage::Pixel}) {
    gfx::TranslatedShader out;
    std::string messages;
    bool ok = gfx::TranslateShader(stage, text, out, messages);
    fuzz::TakeChildCoverage();
    if (ok != messages.empty()) std::abort();  // a failure always says why
    for (const gfx::ShaderConstant& c : out.constants)
      if (!c.isSampler && !out.asIs && (c.offset < 0 || c.offset >= out.registerFloats)) std::abort();
  }
  for (const gfx::DeclaredDefault& d : gfx::ReadDeclaredDefaults(text))
    if (d.values.empty() || d.values.size() > 16) std::abort();
  return 0;
}
