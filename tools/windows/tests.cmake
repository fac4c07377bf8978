# What the Windows build tests under Wine: read by tests/CMakeLists.txt of build/windows
# (engine.cmake names this file in ORVANE_TEST_SET). tools/windows/wine_tests.sh runs
# them (ctest in build/windows, under Xvfb, one Wine prefix); ./build.sh test calls it.
#
# Test programs of tests/ built with MinGW and run whole under Wine, each one CTest test.
# A program joins by its name here once it builds and passes there; arguments for one
# program go in ORVANE_TEST_ARGS_<name>. Left out, and why:
#   - programs that start the real game through tests/support/game_run (fork and exec):
#     the *_blackbox_tests, app, scene, demo, devtools, tools, integration and
#     world_battle_run_tests; their cases reach the Windows game through the black-box
#     table below instead;
#   - script_record_tests and data_hostile_tests (fork, FIFOs, symbolic links,
#     /dev/zero and file permissions);
#   - the GL drawing tests (render, model, terrain, effects, scenefx, gui, selection):
#     the windowed screenshot check covers drawing through Wine's OpenGL (and
#     render_text_tests draws text through it).
set(ORVANE_TEST_PROGRAMS
  math_tests           # angles, matrices, planes and colours
  platform_tests       # GBK text, the window, the file watch, the watchdog
  platform_isolate_tests  # isolated work in a second process of the same program
  shell_tests          # path rules (letter case, "$", '\'), the debug link on Winsock
  render_text_tests    # fonts from the Windows fonts folder, text layout, images
  data_tests           # data files
  input_tests          # virtual keys, joystick, replay files
  audio_tests          # sound lists, mixing, WAV
  expr_tests           # expressions
  script_tests         # compiler and interpreter
  motion_tests         # motion and interpolation
  world_tests          # units, weapons and features from their files, script bindings
  world_objects_tests  # collisions, weapons and features at work
  motion_alloc_tests   # no allocation once warm, with MinGW's C++ library
  world_alloc_tests
  settings_tool_rules_test  # the settings tool's rules and line files
)
# The file watch polls on Windows: the one case that asserts what the kernel's
# notification tells at once (and a file renamed away before any look) is Linux's.
set(ORVANE_TEST_ARGS_platform_tests --gtest_filter=-FileWatch.TellsEachWrittenFileOnce)
# CTest starts each through Wine (see wine_run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine_run.sh)

# Whole programs against the Linux build: added when ORVANE_LINUX_BIN names the program
# folder of a Linux build with tests (./build.sh test passes build/test/bin).
set(ORVANE_LINUX_BIN "" CACHE PATH "Program folder of a Linux build with tests, for the Wine comparisons")
function(orvane_test_set_checks)
  if(NOT ORVANE_LINUX_BIN)
    return()
  endif()
  set(here ${PROJECT_SOURCE_DIR}/tools/windows)
  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  # The black-box table: cases of the Linux test programs, each run by the Linux and the
  # Windows program, link messages and exit codes compared (wine_blackbox.sh).
  add_test(NAME wine_blackbox COMMAND ${here}/wine_blackbox.sh ${ORVANE_LINUX_BIN} ${bin})
  # The demo's shipped replay: link messages and record file byte for byte.
  add_test(NAME wine_replay COMMAND ${here}/wine_replay.sh ${ORVANE_LINUX_BIN} ${bin} ${CMAKE_BINARY_DIR}/wine-replay)
  # A windowed frame of the demo through Wine's OpenGL against the Linux one.
  add_test(NAME wine_screenshot
           COMMAND ${here}/wine_screenshot.sh ${ORVANE_LINUX_BIN} ${bin} ${CMAKE_BINARY_DIR}/wine-screenshot)
  # The settings tool: the Win32 dialog and the GTK one leave the same files.
  add_test(NAME wine_settings
           COMMAND ${here}/wine_settings.sh ${ORVANE_LINUX_BIN} ${bin} ${CMAKE_BINARY_DIR}/wine-settings)
  # The demo's Windows zip: every imported DLL inside, and it runs from an empty folder.
  add_test(NAME wine_bundle COMMAND ${here}/check_bundle.sh --build ${ORVANE_LINUX_BIN} ${bin})
  # Checks of their own programs join here: add_test(NAME wine_<what> COMMAND ...).
endfunction()
