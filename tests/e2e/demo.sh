#!/usr/bin/env bash
# The scripted tour under Xvfb: every step's screenshot is written and the run ends with status 0;
# a folder that cannot be written is refused with one line and status 2.
# Usage: tests/e2e/demo.sh BUILD_DIR
set -euo pipefail
build=${1:?build dir}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" "$build/app/tenring" --demo "$work/tour" --size 1280x720
shots=$(find "$work/tour" -maxdepth 1 -name '*.png' | wc -l)
for name in loading menu_start menu_weapon_choice game_edit range_0 range_1 range_2 range_0_targets_random menu_again; do
  ls "$work/tour"/*_"$name".png > /dev/null
done
echo "demo: $shots screenshots"

# A folder under a plain file cannot be made, whoever runs the test.
touch "$work/file"
set +e
err=$("$build/app/tenring" --demo "$work/file/tour" --headless 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 2 ] || { echo "an unwritable folder: status $status, not 2" >&2; exit 1; }
[ "$(printf '%s\n' "$err" | grep -c 'cannot write screenshots')" = 1 ] || { echo "$err" >&2; exit 1; }
