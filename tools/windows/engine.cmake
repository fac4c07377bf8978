# Initial cache of the Windows build (cmake -C): what the engine leaves out there for
# now, and programs that need no DLL beside them.
set(ORVANE_SETTINGS_TOOL OFF CACHE BOOL "")
set(ORVANE_MESH_TOOL OFF CACHE BOOL "")
set(ORVANE_AUTOPILOT OFF CACHE BOOL "")
set(ORVANE_TESTS OFF CACHE BOOL "")
set(CMAKE_EXE_LINKER_FLAGS "-static -mconsole" CACHE STRING "")
# The float flags (no FMA contraction, no fast-math, SSE2) come from the top
# CMakeLists.txt, the same for this build as for Linux's: add none here.
