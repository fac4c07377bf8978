// Reading a glTF 2.0 or Wavefront OBJ model (through assimp) into orvane-mesh's model.
#pragma once
#include <string>
#include <vector>

#include "model.h"

namespace mesh_tool {

struct ConvertOptions {
  unsigned animation = 0;  // which of the file's animations gives the postures
};

// False with the reason in error when the file cannot be read or holds what the engine's
// files cannot: skinned meshes, a part of more than 65,536 vertices, non-uniform scale.
// Things left out on the way (lines and points, other animations) go to notes.
bool Convert(const std::string& path, const ConvertOptions& options, Model& out, std::string& error,
             std::vector<std::string>& notes);

}  // namespace mesh_tool
