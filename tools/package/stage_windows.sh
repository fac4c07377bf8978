#!/usr/bin/env bash
# Lays out the Windows programs of BIN_DIR (the cross build, ./build.sh windows) as an
# Orvane installation in DEST, the Windows form of stage_linux.sh.
#
#   tools/package/stage_windows.sh BIN_DIR DEST [DEPS_SOURCES]
#
# DEST gets orvane.exe and the tools found in BIN_DIR (stripped), every DLL they import
# beyond Windows' own (windows-system-dlls.txt; found in the MinGW-w64 runtime), README.txt
# and licenses/. The libraries are linked in statically; their licences are the copyright
# files of the Debian source packages they were built from: DEPS_SOURCES/NAME-VERSION/
# debian/copyright when the sources are there (tools/windows/deps.sh unpacks them into
# build/windows/deps-src), else the same file as the Linux package of that source
# installs it (deps.sh builds the version the Linux build uses).
set -euo pipefail
bin=$(realpath "${1:?usage: $0 BIN_DIR DEST [DEPS_SOURCES]}")
dest=$(realpath -m "${2:?usage: $0 BIN_DIR DEST [DEPS_SOURCES]}")
sources=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
host=x86_64-w64-mingw32

PROGRAMS=(orvane.exe orvane-monitor.exe orvane-settings.exe)
# Debian source package -> the Linux binary package that installs its copyright file.
declare -A LIBRARIES=(
  [libsdl2]=libsdl2-2.0-0 [libsdl2-mixer]=libsdl2-mixer-2.0-0 [freetype]=libfreetype6
  [libepoxy]=libepoxy0 [glslang]=glslang-dev [spirv-cross]=libspirv-cross-c-shared0
  [libstb]=libstb0 [imgui]=libimgui-dev
)
# Libraries the build links only when the prefix has them: source package -> the Linux
# package with its copyright file, and the pkg-config name the build's cache records.
declare -A OPTIONAL_LIBRARIES=([libphysfs]=libphysfs1)
declare -A OPTIONAL_FOUND=([libphysfs]=PHYSFS)
# The compiler's runtime (libstdc++, libgcc) and MinGW-w64's (C runtime, winpthreads),
# linked into every program.
RUNTIME_PACKAGES=(gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev)

[ -f "$bin/orvane.exe" ] || { echo "stage_windows: no orvane.exe in $bin (./build.sh windows)" >&2; exit 1; }
. "$here/system_list.sh"
load_system_list "$here/windows-system-dlls.txt"
imports() { "$host-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'; }
# Where the MinGW-w64 runtime keeps a DLL that the programs may import.
find_dll() {
  local d
  for d in /usr/lib/gcc/$host/*-posix /usr/$host/lib /usr/$host/bin; do
    [ -f "$d/$1" ] && { echo "$d/$1"; return; }
  done
  return 1
}

rm -rf "$dest"
mkdir -p "$dest/licenses"
queue=()
for p in "${PROGRAMS[@]}"; do
  [ -f "$bin/$p" ] || continue
  cp "$bin/$p" "$dest/$p"
  "$host-strip" "$dest/$p"
  queue+=("$dest/$p")
done
while [ ${#queue[@]} -gt 0 ]; do
  obj=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    [ -n "$dll" ] && ! is_system "$dll" && [ ! -f "$dest/$dll" ] || continue
    src=$(find_dll "$dll") || { echo "stage_windows: $(basename "$obj") imports $dll, found nowhere" >&2; exit 1; }
    cp "$src" "$dest/$dll"
    queue+=("$dest/$dll")
  done < <(imports "$obj")
done

cache=$bin/../CMakeCache.txt
for src in "${!OPTIONAL_LIBRARIES[@]}"; do
  if [ -f "$cache" ] && grep -q "^${OPTIONAL_FOUND[$src]}_FOUND:INTERNAL=1" "$cache"; then
    LIBRARIES[$src]=${OPTIONAL_LIBRARIES[$src]}
  fi
done
for src in "${!LIBRARIES[@]}"; do
  file=
  for f in "$sources"/"$src"-[0-9]*/debian/copyright; do [ -n "$sources" ] && [ -f "$f" ] && file=$f; done
  [ -n "$file" ] || file=/usr/share/doc/${LIBRARIES[$src]}/copyright
  [ -f "$file" ] || { echo "stage_windows: no copyright file for $src" >&2; exit 1; }
  cp -L "$file" "$dest/licenses/$src.txt"
done
for pkg in "${RUNTIME_PACKAGES[@]}"; do cp -L "/usr/share/doc/$pkg/copyright" "$dest/licenses/$pkg.txt"; done

cp "$repo/docs/player-readme.txt" "$dest/README.txt"
echo "stage_windows: $(cd "$dest" && ls ./*.exe ./*.dll 2>/dev/null | wc -l) programs and DLLs in $dest"
