#include "platform/gfx/gl_driver_pin.h"

namespace gfx::gl {

// The Windows driver (opengl32.dll and the vendor's ICD) stays loaded while the
// process runs: nothing to do.
void PinGlDriver() {}

}  // namespace gfx::gl
