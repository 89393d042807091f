#!/usr/bin/env bash
# The window under Xvfb, which has neither vsync nor a window manager:
#  - without vsync the frame loop is capped at the display's rate (60 Hz here), not run flat out;
#  - --fullscreen covers the whole screen even though no window manager sizes it;
#  - without a sound device the terminal shows one line; the drivers' messages go to the log file.
# Usage: tests/e2e/window.sh BUILD_DIR
set -euo pipefail
build=${1:?build dir}
if [[ -z "${TENRING_WINDOW_TEST_XVFB:-}" ]]; then
  export TENRING_WINDOW_TEST_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"

# SIGTERM ends the game as closing its window does, with its one-line summary.
"$build/app/tenring" --data-dir "$work/data" >"$work/out" 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"
grep -q "frames capped at 60" "$work/out" || { echo "no frame cap without vsync:"; cat "$work/out"; exit 1; }
# "N frames, T s of game time": game time follows the wall clock here.
rate=$(sed -n 's/^tenring: \([0-9]*\) frames, \([0-9.]*\) s.*/\1 \2/p' "$work/out" | awk '{ printf "%d", $1 / $2 }')
((rate <= 66)) || { echo "$rate frames per second with a cap of 60"; exit 1; }

"$build/app/tenring" --fullscreen --size 800x600 --data-dir "$work/data" >/dev/null 2>&1 &
pid=$!
fitted=""
for _ in $(seq 50); do
  sleep 0.2
  if xwininfo -root -tree | grep '"Tenring"' | grep -q ' 1280x720+0+0 '; then
    fitted=yes
    break
  fi
done
kill -TERM "$pid"
wait "$pid" || true
[[ -n "$fitted" ]] || { echo "--fullscreen left the window at:"; xwininfo -root -tree | grep '"Tenring"'; exit 1; }
# No sound device (OpenAL Soft told to use an ALSA device that does not exist): one line of ours on
# the terminal, and what ALSA and OpenAL said in the log file only.
printf 'drivers = alsa\n[alsa]\ndevice = tenring_no_such_device\n' >"$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS= "$build/app/tenring" --frames 3 --data-dir "$work/data" 2>"$work/err" >/dev/null
[[ $(grep -c "sound is off" "$work/err") == 1 ]] || { echo "not one 'sound is off' line:"; cat "$work/err"; exit 1; }
if grep -qiE "alsa|AL lib" "$work/err"; then echo "driver noise on the terminal:"; cat "$work/err"; exit 1; fi
grep -q "^detail: alsa: " "$XDG_STATE_HOME/tenring/tenring.log" || { echo "ALSA's message is not in the log file"; exit 1; }
grep -q "^detail: openal: " "$XDG_STATE_HOME/tenring/tenring.log" || { echo "OpenAL's message is not in the log file"; exit 1; }

echo "window: capped at 60 without vsync ($rate frames per second), fullscreen fits the screen, sound off in one line"
