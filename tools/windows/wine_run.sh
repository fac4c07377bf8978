#!/usr/bin/env bash
# Runs one Windows program under Wine as the tests do:
#
#   tools/windows/wine_run.sh PROGRAM.exe [ARGS...]
#
# The Wine prefix is $WINEPREFIX, else build/windows/wine beside the program's bin/
# folder; it is made on first use (under a lock, so parallel tests wait for it). Wine's
# own debug output and crash dialog are off; a program running past $ORVANE_WINE_TIMEOUT
# seconds (default 600) is stopped. With an X display the programs open real windows
# through Wine's driver, else they get SDL's dummy video; sound is always SDL's dummy.
# The exit status is the program's.
set -euo pipefail
program=${1:?usage: $0 PROGRAM.exe [ARGS...]}
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$program")/.." && pwd)/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export SDL_AUDIODRIVER=dummy
if [ -n "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=windows; else export SDL_VIDEODRIVER=dummy; fi

"$(dirname "$0")/wine_prefix.sh"
exec timeout -k 10 "${ORVANE_WINE_TIMEOUT:-600}" wine "$@"
