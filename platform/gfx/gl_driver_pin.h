// Keeping the GL driver loaded once a context has loaded it (gl_driver_pin_posix.cpp;
// nothing to do on Windows, gl_driver_pin_win32.cpp). Only the GL device includes this.
#pragma once

namespace gfx::gl {

void PinGlDriver();

}  // namespace gfx::gl
