# Sourced by the packaging scripts: the lists of what a bundle takes from the system.
#   load_system_list FILE    reads FILE's shell patterns (lines; '#' comments, blank lines)
#   is_system NAME           true when NAME (letter case ignored) matches one of them
load_system_list() {
  mapfile -t system_patterns < <(grep -v -e '^#' -e '^[[:space:]]*$' "$1" | tr '[:upper:]' '[:lower:]')
}
is_system() {
  local p name=${1,,}
  for p in "${system_patterns[@]}"; do
    # shellcheck disable=SC2053
    [[ $name == $p ]] && return 0
  done
  return 1
}
