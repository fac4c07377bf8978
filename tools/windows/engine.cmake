# Initial cache of the Windows build (cmake -C): what the engine leaves out there for
# now, and programs that need no DLL beside them.
set(ORVANE_SETTINGS_TOOL OFF CACHE BOOL "")
set(ORVANE_MESH_TOOL OFF CACHE BOOL "")
set(ORVANE_AUTOPILOT OFF CACHE BOOL "")
set(ORVANE_TESTS OFF CACHE BOOL "")
# Console or window program is each target's own choice (WIN32_EXECUTABLE); forced, so a
# tree configured with an older choice here takes this one.
set(CMAKE_EXE_LINKER_FLAGS "-static" CACHE STRING "" FORCE)
