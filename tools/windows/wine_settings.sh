#!/usr/bin/env bash
# Runs the Linux orvane-settings (GTK) and orvane-settings.exe (under Xvfb and Wine) on the
# same game roots, driven by the same test steps (ORVANE_SETTINGS_TEST, see
# settings_tool/dialog_script.h), and compares what they print (every label and value the
# dialog shows) and the bytes of the files they leave behind. Each run starts in its game
# root with no arguments, as a player starts it. It also checks that the program imports
# nothing but system DLLs.
#
#   tools/windows/wine_settings.sh LINUX_BIN WINDOWS_BIN [OUT_DIR]
#
# Exit status 0 when every case gave the same output and the same files on both.
set -euo pipefail
linux_bin=$(realpath "${1:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
windows_bin=$(realpath "${2:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
out=$(realpath -m "${3:-build/windows/wine-settings}")
source_root=$(cd "$(dirname "$0")/../.." && pwd)

# One X server for every run; Wine must be done with it before it goes.
if [ -z "${ORVANE_SETTINGS_XVFB:-}" ]; then
  ORVANE_SETTINGS_XVFB=1 exec xvfb-run -a "$0" "$linux_bin" "$windows_bin" "$out"
fi

export WINEPREFIX=${WINEPREFIX:-$out/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export NO_AT_BRIDGE=1
mkdir -p "$out"
"$(dirname "$0")/wine_prefix.sh"

status=0
fail() { echo "FAIL $*"; status=1; }

dlls=$(x86_64-w64-mingw32-objdump -p "$windows_bin/orvane-settings.exe" | sed -n 's/.*DLL Name: //p' | tr 'a-z' 'A-Z')
for dll in $dlls; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | SHELL32.DLL | MSVCRT.DLL | ADVAPI32.DLL) ;;
    *) fail "orvane-settings.exe imports $dll" ;;
  esac
done

settings=$'Resolution=1024*768 // big\r\nfullscreen=0\r\nshadow=1\r\ndeadzone=0.1\r\n'
definitions=$'// \xb3\xa3\xc1\xbf\nDifficulty=2.0\ndeadzone=0.9\nMaxDifficulty=5\n'

# A save cut off after its journal was committed: the next start must finish it. The
# journal names the files as the program sees them (Wine shows / as drive Z:).
interrupted_save() {  # dir, system
  local global=$1/Global prefix=
  [ "$2" = windows ] && prefix=Z:
  printf '%s' "${settings/1024\*768/640*480}" >"$global/.Settings.txt.AbC123"
  printf '%s' "${definitions/2.0/3.500000}" >"$global/.Definitions.txt.xYz789"
  printf '%s\0%s\0%s\0%s\0end' "$prefix$global/.Settings.txt.AbC123" "$prefix$global/Settings.txt" \
    "$prefix$global/.Definitions.txt.xYz789" "$prefix$global/Definitions.txt" >"$global/.orvane-settings.journal"
  printf 'left by a save that never committed' >"$global/.Settings.txt.q1w2e3"
}

make_root() {  # dir, kind, system
  rm -rf "$1"
  mkdir -p "$1"
  case $2 in
    demo) mkdir "$1/Global"; cp "$source_root/game/Global/Settings.txt" "$source_root/game/Global/Definitions.txt" "$1/Global/" ;;
    fixture) mkdir "$1/Global"; printf '%s' "$settings" >"$1/Global/Settings.txt"; printf '%s' "$definitions" >"$1/Global/Definitions.txt" ;;
    numbers) mkdir "$1/Global"  # number forms both C libraries must read alike
      printf 'Resolution=+1280* 960\nfullscreen=00\nshadow=0 // off\n' >"$1/Global/Settings.txt"
      printf 'Difficulty=0x1.8p1\ndeadzone=.5e0;\n' >"$1/Global/Definitions.txt" ;;
    empty) mkdir "$1/global" ;;  # no files: the initial values, and both files written empty
    none) ;;                     # no Global folder: the save fails and is reported
    interrupted) make_root "$1" fixture "$3"; interrupted_save "$1" "$3" ;;
  esac
}

run() {  # system, root, steps
  local system=$1 root=$2 steps=$3 rc=0
  if [ "$system" = linux ]; then
    (cd "$root" && ORVANE_SETTINGS_TEST=$steps timeout 90 "$linux_bin/orvane-settings") >"$root.stdout" 2>"$root.stderr" || rc=$?
  else
    (cd "$root" && ORVANE_SETTINGS_TEST=$steps timeout 90 wine "$windows_bin/orvane-settings.exe") 2>"$root.stderr" |
      tr -d '\r' >"$root.stdout" || rc=$?
  fi
  echo "exit $rc" >>"$root.stdout"
}

# name | root | steps
cases=(
  "demo-enter|demo|dump;glyphs;press=enter"
  "edit-save|fixture|dump;fullscreen=1;shadow=0;resolution=1280*960;difficulty=25;deadzone=33;dump;press=save"
  "choose-enter|fixture|resolution=800*600;choose=0;focus=difficulty;press=enter"
  "checkbox-enter|fixture|resolution=640*480;focus=fullscreen;press=enter"
  "typed-enter|fixture|resolution=1600x1200*900;focus=resolution;press=enter"
  "cancel-enter|fixture|resolution=640*480;focus=cancel;press=enter"
  "cancel|fixture|fullscreen=1;difficulty=40;press=cancel"
  "escape|fixture|shadow=0;focus=shadow;press=escape"
  "close|fixture|shadow=0;deadzone=5;press=close"
  "numbers-enter|numbers|dump;press=enter"
  "empty-enter|empty|dump;press=enter"
  "no-folder|none|fullscreen=1;press=save;press=cancel"
  "interrupted|interrupted|dump;press=cancel"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name kind steps <<<"$entry"
  for system in linux windows; do
    make_root "$out/$name.$system" "$kind" "$system"
    run "$system" "$out/$name.$system" "$steps"
  done
  if [ "$kind" = none ]; then
    # The reason names a path and comes in each system's words: compare the rest.
    for system in linux windows; do
      sed -i 's/^\(message: 保存失败: \).*/\1.../' "$out/$name.$system.stdout"
    done
  fi
  if [ "$kind" = interrupted ]; then
    for system in linux windows; do
      [ "$(ls -A "$out/$name.$system/Global" | tr '\n' ' ')" = "Definitions.txt Settings.txt " ] &&
        grep -q '^Resolution=640\*480' "$out/$name.$system/Global/Settings.txt" &&
        grep -q '^difficulty=35 3.500000$' "$out/$name.$system.stdout" ||
        fail "$name: $system did not finish the interrupted save: ls -A $out/$name.$system/Global"
    done
  fi
  if ! cmp -s "$out/$name.linux.stdout" "$out/$name.windows.stdout"; then
    fail "$name: the programs printed different things:"
    diff "$out/$name.linux.stdout" "$out/$name.windows.stdout" | head -20 || true
  elif ! diff -r "$out/$name.linux" "$out/$name.windows" >/dev/null; then
    fail "$name: different files: diff -r $out/$name.linux $out/$name.windows"
  else
    echo "same $name: $(tail -n 2 "$out/$name.linux.stdout" | head -n 1)"
  fi
done
# The command line: a wrong argument is refused the same way.
for system in linux windows; do
  rc=0
  if [ "$system" = linux ]; then
    "$linux_bin/orvane-settings" --bogus >/dev/null 2>"$out/args.$system" || rc=$?
  else
    timeout 60 wine "$windows_bin/orvane-settings.exe" --bogus >/dev/null 2>"$out/args.$system" || rc=$?
  fi
  [ "$rc" = 2 ] && grep -q "^orvane-settings: unknown argument '--bogus'" "$out/args.$system" ||
    fail "$system: a wrong argument gave exit status $rc: see $out/args.$system"
done
[ "$status" = 0 ] && echo "same arguments: exit status 2"

wineserver -w || true
exit $status
