// Reading a glTF 2.0 or Wavefront OBJ model (through assimp) into orvane-mesh's model.
#pragma once
#include <string>
#include <vector>

#include "model.h"
#include "platform/isolate.h"

namespace mesh_tool {

struct ConvertOptions {
  unsigned animation = 0;  // which of the file's animations gives the postures
  platform::IsolationLimits limits{60, 4096};  // for the importer, which runs apart
};

// False with the reason in error when the file cannot be read or holds what the engine's
// files cannot: skinned meshes, a part of more than 65,536 vertices, non-uniform scale.
// Things left out on the way (lines and points, other animations) go to notes. The
// importer runs in a child process: when it crashes, hangs or runs past the memory limit
// on a malformed file, that too is an error, and this process goes on.
bool Convert(const std::string& path, const ConvertOptions& options, Model& out, std::string& error,
             std::vector<std::string>& notes);

}  // namespace mesh_tool
