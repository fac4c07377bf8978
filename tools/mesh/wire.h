// A conversion's outcome as plain bytes: the importer runs in a child process, and this is
// how its model, notes and error come back to orvane-mesh.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace mesh_tool {

struct Outcome {
  bool ok = false;
  Model model;
  std::string error;
  std::vector<std::string> notes;
};

std::string EncodeOutcome(const Outcome& outcome);
// False when the bytes are not a whole outcome as EncodeOutcome writes it.
bool DecodeOutcome(std::string_view bytes, Outcome& outcome);

}  // namespace mesh_tool
