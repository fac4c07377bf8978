#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/gfx/gl_driver_pin.h"

namespace gfx::gl {
namespace {
// GL drivers are loaded behind our back when the first context is made and unloaded with
// the last one. Keep them for the life of the process: drivers are not all reload-safe,
// and leak checkers can only name the code of a module that is still mapped.
int PinDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libLLVM")))
    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
}  // namespace

void PinGlDriver() { dl_iterate_phdr(PinDriver, nullptr); }

}  // namespace gfx::gl
