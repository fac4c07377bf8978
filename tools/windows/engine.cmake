# Initial cache of the Windows build (cmake -C): what the engine leaves out there for
# now, and programs that need no DLL beside them.
set(ORVANE_MESH_TOOL OFF CACHE BOOL "")
set(ORVANE_AUTOPILOT OFF CACHE BOOL "")
set(ORVANE_TESTS OFF CACHE BOOL "")
set(CMAKE_EXE_LINKER_FLAGS "-static -mconsole" CACHE STRING "")
# Forced: a build folder configured before the tool was built for Windows had it off.
set(ORVANE_SETTINGS_TOOL ON CACHE BOOL "" FORCE)
# orvane-settings.exe is a window program: it asks the linker for that itself.
