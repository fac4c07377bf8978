#!/usr/bin/env bash
# The black-box table: cases of the Linux test programs that run the real game headless
# and listen on its debug link, each made a second time by the Windows program under Wine
# (ORVANE_TWIN, see tests/support/game_run.h). A case passes when both programs send the
# same link messages, byte for byte, end with the same exit code, and the case's own
# checks hold.
#
#   tools/windows/wine_blackbox.sh LINUX_BIN WINDOWS_BIN
#
# LINUX_BIN is the program folder of a Linux build with tests (build/test/bin).
set -euo pipefail
linux_bin=$(realpath "${1:?usage: $0 LINUX_BIN WINDOWS_BIN}")
windows_bin=$(realpath "${2:?usage: $0 LINUX_BIN WINDOWS_BIN}")
here=$(cd "$(dirname "$0")" && pwd)

# Test program, then the cases (a GoogleTest filter). Cases that keep state in their game
# root between runs (the record file's) are not here: the twin would start from the state
# the first program left.
TABLE=(
  "script_blackbox_tests Scripts/ScriptRun.*:Scripts/LoadError.*:LoadErrorLater.*:Check.*:Check/CheckTable.*:CheckData.EachBrokenFileIsReportedAtItsLine"
  "units_blackbox_tests UnitsBlackBox.*"
  "scene_tests SceneLifecycle.*"
  "world_battle_run_tests BattleRun.*"
  "integration_tests SettingsToGame.*"
)

export ORVANE_TWIN="$here/wine_run.sh $windows_bin/orvane.exe" ORVANE_TWIN_DRIVE=Z:  # Wine: / is drive Z:
export ORVANE_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy
# The prefix is made before the first case's clock starts.
"$here/wine_run.sh" "$windows_bin/orvane.exe" --help >/dev/null 2>&1 || true

status=0
for row in "${TABLE[@]}"; do
  read -r program filter <<<"$row"
  if [ ! -x "$linux_bin/$program" ]; then
    echo "wine_blackbox: $linux_bin/$program is not built" >&2
    status=1
    continue
  fi
  echo "== $program --gtest_filter=$filter"
  "$linux_bin/$program" --gtest_filter="$filter" --gtest_brief=1 || status=1
done
exit $status
