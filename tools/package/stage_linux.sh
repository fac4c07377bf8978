#!/usr/bin/env bash
# Lays out the Linux programs of BIN_DIR as an Orvane installation in DEST: the form a
# bundle has without its game, and what orvane --package-game packs from.
#
#   tools/package/stage_linux.sh BIN_DIR DEST
#
# DEST gets orvane and the tools found in BIN_DIR (stripped), lib/ with every library they
# load that is not on the system list (linux-system-libs.txt), README.txt for players and
# licenses/ with the Debian copyright file of every library in lib/ and of those linked
# into the programs. The programs find lib/ through RUNPATH $ORIGIN/lib and each library
# its neighbours through $ORIGIN, so the folder runs from anywhere. Needs patchelf.
set -euo pipefail
bin=$(realpath "${1:?usage: $0 BIN_DIR DEST}")
dest=$(realpath -m "${2:?usage: $0 BIN_DIR DEST}")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

PROGRAMS=(orvane orvane-monitor orvane-settings orvane-mesh)
# Debian packages whose code the programs link statically (no file in lib/ shows them).
STATIC_PACKAGES=(glslang-dev spirv-tools libimgui-dev)

command -v patchelf >/dev/null || { echo "stage_linux: patchelf is missing (apt-get install patchelf)" >&2; exit 1; }
[ -x "$bin/orvane" ] || { echo "stage_linux: no orvane in $bin" >&2; exit 1; }

. "$here/system_list.sh"
load_system_list "$here/linux-system-libs.txt"

rm -rf "$dest"
mkdir -p "$dest/lib" "$dest/licenses"

declare -A where=()   # soname -> file it resolves to on this machine
declare -A bundled=() # soname -> 1
queue=()

# The libraries an object needs by name, and where this machine's loader finds them.
needed() { LD_LIBRARY_PATH= readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
resolve_all() {
  local name arrow path rest
  while read -r name arrow path rest; do
    [ "$arrow" = "=>" ] || continue
    if [ "$path" = "not" ]; then echo "stage_linux: $1 needs $name, which is not installed" >&2; exit 1; fi
    [ -n "${where[$name]:-}" ] || where[$name]=$path
  done < <(LD_LIBRARY_PATH= ldd "$1")
}

programs=()
for p in "${PROGRAMS[@]}"; do
  [ -x "$bin/$p" ] || continue
  programs+=("$p")
  cp "$bin/$p" "$dest/$p"
  strip --strip-unneeded "$dest/$p"
  resolve_all "$bin/$p"
  queue+=("$bin/$p")
done

# Walk the needs from the programs down; a system library is where the walk stops, so
# what only it needs stays the system's too.
while [ ${#queue[@]} -gt 0 ]; do
  obj=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r so; do
    [ -n "$so" ] || continue
    is_system "$so" && continue
    [ -n "${bundled[$so]:-}" ] && continue
    [ -n "${where[$so]:-}" ] || resolve_all "$obj"
    [ -n "${where[$so]:-}" ] || { echo "stage_linux: cannot tell where $so (needed by $obj) is" >&2; exit 1; }
    bundled[$so]=1
    queue+=("${where[$so]}")
  done < <(needed "$obj")
done

# Copies, each found by the ones that need it.
for so in "${!bundled[@]}"; do
  cp -L "${where[$so]}" "$dest/lib/$so"
  chmod 755 "$dest/lib/$so"
  patchelf --set-rpath '$ORIGIN' "$dest/lib/$so"
done
for p in "${programs[@]}"; do patchelf --set-rpath '$ORIGIN/lib' "$dest/$p"; done

# Licences: the Debian copyright file of the package each library comes from (one dpkg
# query for all; a file may be known to dpkg under /lib or /usr/lib).
licence() {  # package
  local doc=/usr/share/doc/$1/copyright
  [ -f "$doc" ] || { echo "stage_linux: $1 has no $doc" >&2; exit 1; }
  cp -L "$doc" "$dest/licenses/$1.txt"
}
declare -A owner=()
paths=()
for so in "${!bundled[@]}"; do
  for f in "${where[$so]}" "$(realpath "${where[$so]}")"; do paths+=("$f" "${f/#\/lib\//\/usr\/lib\/}" "${f/#\/usr\/lib\//\/lib\/}"); done
done
while IFS= read -r line; do
  pkg=${line%%: *}
  owner[${line#*: }]=${pkg%%:*}
done < <(dpkg -S "${paths[@]}" 2>/dev/null || true)
for so in "${!bundled[@]}"; do
  pkg=
  for f in "${where[$so]}" "$(realpath "${where[$so]}")"; do
    for c in "$f" "${f/#\/lib\//\/usr\/lib\/}" "${f/#\/usr\/lib\//\/lib\/}"; do
      [ -z "$pkg" ] && pkg=${owner[$c]:-}
    done
  done
  [ -n "$pkg" ] || { echo "stage_linux: no Debian package owns ${where[$so]}" >&2; exit 1; }
  licence "$pkg"
done
for pkg in "${STATIC_PACKAGES[@]}"; do licence "$pkg"; done

cp "$repo/docs/player-readme.txt" "$dest/README.txt"
echo "stage_linux: ${#programs[@]} programs, ${#bundled[@]} libraries in $dest"
