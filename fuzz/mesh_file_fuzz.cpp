// fuzz-deps: orvane_model
// Mesh files: any bytes as the text of a mesh file. Parts must come out bounded: every
// index below its part's vertex count, counts matching the arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/config_file.h"
#include "model/object3d.h"

namespace {
// Lines as the data-file reader splits them.
ConfigFile Reader(const uint8_t* data, size_t size) {
  ConfigFile f;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    size_t len = end - pos;
    if (len > 0 && text[end - 1] == '\r') --len;
    if (len > cfg::kMaxLine) break;
    f.lines.emplace_back(text, pos, len);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TMeshPart> parts;
  if (!ParseMesh(Reader(data, size), parts)) return 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const TMeshPart& p = parts[i];
    if (static_cast<int>(p.vertices.size()) != p.part.vertexCount) std::abort();
    if (p.indices.size() != static_cast<size_t>(p.part.triangleCount) * 3) std::abort();
    for (uint16_t index : p.indices)
      if (index >= p.vertices.size()) std::abort();
    if (p.part.parentIndex >= static_cast<int>(i)) std::abort();  // parents stand above
  }
  return 0;
}
