# Initial cache of the Windows build (cmake -C): what the engine leaves out there for
# now, and programs that need no DLL beside them.
set(ORVANE_MESH_TOOL OFF CACHE BOOL "")
set(ORVANE_AUTOPILOT OFF CACHE BOOL "")
# Console or window program is each target's own choice (WIN32_EXECUTABLE, or the
# settings tool's own link options). The main thread gets Linux's usual 8 MB of stack
# (Windows gives 2 MB), so deep recursion (the shader front end, scripts) goes as deep
# on both. Forced, so a tree configured with an older choice here takes this one.
set(CMAKE_EXE_LINKER_FLAGS "-static -Wl,--stack,8388608" CACHE STRING "" FORCE)
# Forced: a build folder configured before the tool was built for Windows had it off.
set(ORVANE_SETTINGS_TOOL ON CACHE BOOL "" FORCE)
# The float flags (no FMA contraction, no fast-math, SSE2) come from the top
# CMakeLists.txt, the same for this build as for Linux's: add none here.
# The test programs that build for Windows, and the checks that run them under Wine
# (forced too: such trees had the tests off).
set(ORVANE_TESTS ON CACHE BOOL "" FORCE)
set(ORVANE_TEST_SET "${CMAKE_CURRENT_LIST_DIR}/tests.cmake" CACHE FILEPATH "")
