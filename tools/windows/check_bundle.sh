#!/usr/bin/env bash
# Checks a Windows bundle as a player gets it: unpacked into an empty folder, it holds
# every DLL its programs import beyond Windows' own (the import tables, read with
# x86_64-w64-mingw32-objdump -p), and its orvane.exe, started under Wine with no options
# from another empty folder, finds the game beside it and runs it headless.
#
#   tools/windows/check_bundle.sh BUNDLE.zip [STEPS]
#   tools/windows/check_bundle.sh --build LINUX_BIN WINDOWS_BIN [STEPS]
#
# The second form first makes the demo's Windows zip the way ./build.sh package does,
# from the programs of two build trees (say build/test/bin and build/windows/bin), in a
# work folder of its own. Exit status 0 when both hold. Uses WINEPREFIX when set, else a prefix of its own in the
# work folder (made once per run: 3-7 s). Needs python3 (to unpack) and wine.
set -euo pipefail
usage="usage: $0 BUNDLE.zip [STEPS] | --build LINUX_BIN WINDOWS_BIN [STEPS]"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-winbundle.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/unpacked" "$work/empty"
if [ "${1:-}" = "--build" ]; then
  linux_bin=${2:?$usage} windows_bin=${3:?$usage} steps=${4:-120}
  "$here/../package/stage_linux.sh" "$linux_bin" "$work/install" >/dev/null
  "$here/../package/stage_windows.sh" "$windows_bin" "$work/install/ship/windows-x86_64" >/dev/null
  "$work/install/orvane" --package-game "$here/../../game" "$work/out" >/dev/null
  zip=$work/out/Orvane-windows-x86_64.zip
else
  zip=$(realpath "${1:?$usage}")
  steps=${2:-120}
fi
python3 -m zipfile -e "$zip" "$work/unpacked"
top=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -n "$top" ] && [ -f "$top/orvane.exe" ] || { echo "check_bundle: no folder with orvane.exe in $zip"; exit 1; }

. "$here/../package/system_list.sh"
load_system_list "$here/../package/windows-system-dlls.txt"
faults=0
for exe in "$top"/*.exe "$top"/*.dll; do
  [ -f "$exe" ] || continue
  while read -r dll; do
    [ -n "$dll" ] || continue
    is_system "$dll" && continue
    # Windows finds a DLL beside the program whatever the letter case of its name.
    if ! find "$top" -maxdepth 1 -iname "$dll" | grep -q .; then
      echo "check_bundle: $(basename "$exe") imports $dll, which is not in the bundle"
      faults=$((faults + 1))
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
done

export WINEPREFIX=${WINEPREFIX:-$work/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVANE_NO_DIALOGS=1
"$here/wine_prefix.sh"
status=0
(cd "$work/empty" && timeout 300 wine "$top/orvane.exe" --headless --steps "$steps" >"$work/stdout" 2>"$work/stderr") ||
  status=$?
wineserver -w || true
if [ "$status" -ne 0 ]; then
  echo "check_bundle: orvane.exe --headless --steps $steps from an empty folder ended with status $status:"
  grep -v -e 'wine32 is missing' -e 'syswow64' -e '^it looks like' -e '^multiarch' "$work/stderr" | tail -n 20 || true
  faults=$((faults + 1))
fi
echo "check_bundle: $(basename "$zip"): $faults faults"
[ "$faults" -eq 0 ]
