// Names that the world's type files borrow from other subsystems: 3D object types, 2D
// animation types, stripe types and sounds. The type files keep every such name as read;
// these lookups only say whether a name is loaded, which decides the load messages and
// where a list ends. Each subsystem answers for its own kind once it is bound; until
// then its lookup answers false (nothing of that kind is loaded).
#pragma once
#include <string_view>

namespace world {

struct DataLinks {
  bool (*object3D)(std::string_view name) = nullptr;     // model types (scene 3D object data)
  bool (*animation2D)(std::string_view name) = nullptr;  // scene 2D animation types
  bool (*stripe)(std::string_view name) = nullptr;       // stripe types
  bool (*sound)(std::string_view name) = nullptr;        // scene and global sound lists
  bool (*billboard)(std::string_view name) = nullptr;    // billboard types (2D visuals)
};
// Replaces every lookup; returns the previous set (tests restore it).
DataLinks SetDataLinks(const DataLinks& links);

bool HasObject3DType(std::string_view name);
bool HasAnimationType(std::string_view name);
bool HasStripeType(std::string_view name);
bool HasSound(std::string_view name);
bool HasBillboardType(std::string_view name);

}  // namespace world
