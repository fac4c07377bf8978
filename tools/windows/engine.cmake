# Initial cache of the Windows build (cmake -C): what the engine leaves out there for
# now, and programs that need no DLL beside them.
set(ORVANE_SETTINGS_TOOL OFF CACHE BOOL "")
set(ORVANE_MESH_TOOL OFF CACHE BOOL "")
set(ORVANE_AUTOPILOT OFF CACHE BOOL "")
set(CMAKE_EXE_LINKER_FLAGS "-static -mconsole" CACHE STRING "")
# The test programs that build for Windows, and the checks that run them under Wine.
set(ORVANE_TESTS ON CACHE BOOL "" FORCE)  # also in trees configured before the tests built here
set(ORVANE_TEST_SET "${CMAKE_CURRENT_LIST_DIR}/tests.cmake" CACHE FILEPATH "")
