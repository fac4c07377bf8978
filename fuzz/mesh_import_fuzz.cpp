// fuzz-deps: orvane_mesh_tool orvane_model
// fuzz-runs: 500
// orvane-mesh's import: any bytes as a glTF (text or binary) or OBJ model, through the
// importer in its child process and the conversion. A failure must come with a reason;
// a model that converts must be whole (indices inside their part, parents first, a pose
// per part, finite numbers) and its mesh and posture files must read back in the engine
// unchanged in shape.
// The importer runs in a forked child (see isolated_child.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "isolated_child.h"
#include "model/object3d.h"
#include "support.h"
#include "tools/mesh/convert.h"

namespace {

// The importer is chosen by the file's extension: binary glTF by its magic, JSON by its
// opening brace, anything else as OBJ.
const char* NameFor(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) return "model.glb";
  std::size_t i = 0;
  while (i < size && std::isspace(data[i])) ++i;
  return i < size && data[i] == '{' ? "model.gltf" : "model.obj";
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// The engine reads back what the converter wrote, part for part.
void CheckReadBack(const mesh_tool::Model& model) {
  const std::string mesh = fuzz::ScratchRoot() + "/converted.txt";
  const std::string postureFile = fuzz::ScratchRoot() + "/converted_postures.txt";
  std::ofstream(mesh, std::ios::trunc) << mesh_tool::MeshText(model, "model");
  std::ofstream(postureFile, std::ios::trunc) << mesh_tool::PostureText(model, "model");
  std::vector<TMeshPart> parts;
  Check(ParseMesh(ConfigFile(mesh), parts));
  Check(parts.size() == model.parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const mesh_tool::Part& p = model.parts[i];
    Check(parts[i].part.vertexCount == static_cast<int>(p.vertices.size()));
    Check(parts[i].part.triangleCount == static_cast<int>(p.triangles.size()));
    Check(parts[i].part.name == Lower(p.name));
    Check(p.parent.empty() ? parts[i].part.parentIndex < 0 : parts[i].part.parentIndex >= 0);
  }
  std::vector<TPosture> postures;
  Check(ParsePostures(ConfigFile(postureFile), postures));
  Check(postures.size() == model.postures.size());
  for (const TPosture& posture : postures) Check(posture.size() == model.parts.size());
}

void CheckModel(const mesh_tool::Model& model) {
  Check(!model.parts.empty() && !model.postures.empty());
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const mesh_tool::Part& p = model.parts[i];
    Check(p.vertices.size() <= mesh_tool::kMaxPartVertices);
    for (double v : p.offset) Check(std::isfinite(v));
    for (double v : p.rotation) Check(std::isfinite(v));
    for (const mesh_tool::Vertex& v : p.vertices)
      for (float f : {v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz}) Check(std::isfinite(f));
    for (const auto& t : p.triangles)
      for (std::uint32_t v : t) Check(v < p.vertices.size());
    Check(i != 0 || p.parent.empty());
    if (!p.parent.empty())
      Check(std::any_of(model.parts.begin(), model.parts.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const mesh_tool::Part& q) { return Lower(q.name) == Lower(p.parent); }));
  }
  Check(model.postures.size() <= mesh_tool::kMaxPostures);
  for (const auto& posture : model.postures) {
    Check(posture.size() == model.parts.size());
    for (const mesh_tool::Pose& pose : posture)
      for (double v : pose) Check(std::isfinite(v));
  }
  CheckReadBack(model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WatchIsolatedChildren();
  fuzz::KeepWorkingDirectory keep;
  const std::string path = fuzz::WriteInput(NameFor(data, size), data, size);
  mesh_tool::ConvertOptions options;
  options.limits = {5, 1024};  // inside the fuzzer's own limits, so the child is stopped first
  mesh_tool::Model model;
  std::string error;
  std::vector<std::string> notes;
  const bool ok = mesh_tool::Convert(path, options, model, error, notes);
  fuzz::TakeChildCoverage();
  if (!ok) {
    Check(!error.empty() && model.parts.empty());
    return 0;
  }
  CheckModel(model);
  return 0;
}
