#!/usr/bin/env bash
# Checks that an unpacked Linux bundle (or a staged installation) loads on its own: for
# every program and every library in lib/, each library it needs that is not on the
# system list (linux-system-libs.txt) must be found by the dynamic loader inside the
# folder, with LD_LIBRARY_PATH empty. What the system's own libraries need in turn is
# the system's business and not looked at.
#
#   tools/package/check_linux_bundle.sh DIR      prints each fault; exit 1 if any
set -euo pipefail
dir=$(realpath "${1:?usage: $0 DIR}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/system_list.sh"
load_system_list "$here/linux-system-libs.txt"

faults=0 checked=0
objects=()
for f in "$dir"/* "$dir"/lib/*; do
  [ -f "$f" ] && head -c 4 "$f" | grep -q $'\x7fELF' && objects+=("$f")
done
[ ${#objects[@]} -gt 0 ] || { echo "check_linux_bundle: no program in $dir"; exit 1; }
for obj in "${objects[@]}"; do
  declare -A found=()
  while read -r name arrow path rest; do
    [ "$arrow" = "=>" ] && found[$name]=$path
  done < <(env LD_LIBRARY_PATH= ldd "$obj")
  while read -r so; do
    [ -n "$so" ] || continue
    is_system "$so" && continue
    checked=$((checked + 1))
    case "${found[$so]:-}" in
      "$dir"/lib/*) ;;
      *) echo "${obj#"$dir"/} needs $so: found at ${found[$so]:-nothing}, not in lib/"; faults=$((faults + 1)) ;;
    esac
  done < <(readelf -d "$obj" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  unset found
done
echo "check_linux_bundle: ${#objects[@]} files, $checked needs outside the system list, $faults faults"
[ "$faults" -eq 0 ]
