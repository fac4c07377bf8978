#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: ctest in BUILD_DIR (build/windows) on an X
# server of its own (Xvfb), all in one Wine prefix (BUILD_DIR/wine). What runs is listed
# in tools/windows/tests.cmake.
#
#   tools/windows/wine_tests.sh BUILD_DIR [CTEST ARGS...]
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [CTEST ARGS...]}")
shift
export WINEPREFIX=$build/wine
# Made before the checks start: several of them run Wine at once.
"$(dirname "$0")/wine_prefix.sh"
# Wait for the Wine server to end before Xvfb does, or Xvfb reports a broken connection.
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'ctest --output-on-failure --timeout 900 "$@"; rc=$?; wineserver -w; exit $rc' ctest "$@"
