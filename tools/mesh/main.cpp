// orvane-mesh: a glTF 2.0 or Wavefront OBJ model to the engine's mesh file and, from its
// animation, a posture file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "convert.h"
#include "platform/isolate.h"

namespace {

// Printed to stdout for --help and to stderr after every usage error.
const char* kUsage =
    "usage: orvane-mesh [--animation N] MODEL MESH_FILE [POSTURE_FILE]\n"
    "Converts MODEL (glTF 2.0 .gltf/.glb or Wavefront .obj) into the engine's mesh file:\n"
    "every node a part (parents first), its meshes' triangles, its place as offset and\n"
    "rotation. POSTURE_FILE gets one posture per key time of the model's animation N\n"
    "(default 0), or the rest posture when it has none.\n";

// Binary mode keeps the text's newlines as they are; the stream is checked after close, so a
// failure to open, write or flush at close all give false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  // When this process was started as the isolated importer child, this returns its status, before
  // any argument is read as an option.
  if (std::optional<int> status = platform::RunAsIsolatedChild(argc, argv)) return *status;
  mesh_tool::ConvertOptions options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--animation") {
      char* end = nullptr;
      // A missing value becomes -1, and a value with anything after the digits (say "2x") leaves
      // end on that character, so both are refused below.
      long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
      if (n < 0 || !end || *end) {
        std::fprintf(stderr, "orvane-mesh: --animation needs a whole number >= 0\n%s", kUsage);
        return 2;
      }
      options.animation = static_cast<unsigned>(n);
      ++i;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "orvane-mesh: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      files.push_back(a);
    }
  }
  // Exit status 2 marks a usage error; 1 marks a failed conversion or write.
  if (files.size() < 2 || files.size() > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  mesh_tool::Model model;
  std::string error;
  std::vector<std::string> notes;
  bool ok = mesh_tool::Convert(files[0], options, model, error, notes);
  // Notes are printed even when the conversion fails, before its error.
  for (const std::string& n : notes) std::fprintf(stderr, "orvane-mesh: %s: note: %s\n", files[0].c_str(), n.c_str());
  if (!ok) {
    std::fprintf(stderr, "orvane-mesh: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  if (!WriteText(files[1], mesh_tool::MeshText(model, files[0]))) {
    std::fprintf(stderr, "orvane-mesh: cannot write '%s'\n", files[1].c_str());
    return 1;
  }
  // The posture file is written only after the mesh file; if it fails, the mesh file stays
  // written.
  if (files.size() == 3 && !WriteText(files[2], mesh_tool::PostureText(model, files[0]))) {
    std::fprintf(stderr, "orvane-mesh: cannot write '%s'\n", files[2].c_str());
    return 1;
  }
  std::printf("%s: %zu part(s), %zu posture(s)\n", files[1].c_str(), model.parts.size(), model.postures.size());
  return 0;
}
