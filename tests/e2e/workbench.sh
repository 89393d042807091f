#!/usr/bin/env bash
# Renders the game scene with the first pistol, its shop panel closed, under Xvfb with --screenshot and checks pixels at
# known places. Usage: tests/e2e/workbench.sh BUILD_DIR
set -euo pipefail
build=${1:?build dir}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scene alone: no advert strip over the pixels it checks.
TENRING_ADS=off xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/app/tenring" --scene game --screenshot "$work/workbench.png" --size 1280x720 --frames 60 --weapon 0 --click hide_main \
  --data-dir "$work/data"
"$build/tests/app/workbench_pixels" "$work/workbench.png"
