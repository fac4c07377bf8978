# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# ORVANE_DEPS_PREFIX (cache variable or environment) names the prefix that
# tools/windows/deps.sh built the third-party libraries into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ORVANE_DEPS_PREFIX AND DEFINED ENV{ORVANE_DEPS_PREFIX})
  set(ORVANE_DEPS_PREFIX "$ENV{ORVANE_DEPS_PREFIX}")
endif()
# try_compile projects read this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORVANE_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the prefix's libraries, with what static linking needs.
if(ORVANE_DEPS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ORVANE_DEPS_PREFIX}/lib/pkgconfig:${ORVANE_DEPS_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/pkg-config-static" CACHE FILEPATH "" FORCE)
endif()
