// Programs built without PhysicsFS (a Windows dependency prefix whose mirror lacked its
// sources): there is never an archive, and opening one says why.
#include "platform/archive.h"

namespace platform::archive {

bool Mount(const std::string&, std::string& why) {
  why = "this build of the program reads no zip archives";
  return false;
}
void Unmount() {}
const std::string& Path() {
  static const std::string none;
  return none;
}
bool Inside(std::string_view, std::string&) { return false; }
bool Exists(const std::string&) { return false; }
bool IsFolder(const std::string&) { return false; }
bool ListFolder(const std::string&, const std::function<bool(std::string_view name)>&) { return false; }

Reader::Reader(const std::string&) {}
Reader::~Reader() = default;
std::size_t Reader::Read(void*, std::size_t) { return 0; }

}  // namespace platform::archive
