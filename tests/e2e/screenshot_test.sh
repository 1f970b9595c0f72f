#!/usr/bin/env bash
# Starts the real program on the X server of $DISPLAY (run it under with_xvfb.sh for a server of
# its own), waits for its window to appear, takes a picture of the screen and checks that the
# window was drawn (the picture is not one flat colour) and that no message box came up. The
# program runs from a copy in a temporary folder, so it writes nothing into the build tree.
#   screenshot_test.sh <program> <data folder> <window caption>
set -euo pipefail
program="$1"
data="$2"
caption="$3"
. "$(dirname "$0")/e2e_test_support.sh"
require_tools_and_display xwininfo import convert
make_program_folder "$program" "$data"/*.svg
shot="$work/shot.png"

"$work/$name" &
pid=$!
pids+=("$pid")
# Waits (a minute at most, so a slow machine is no failure) for the window, then for a screen that
# is not one flat colour.
window=""
for _ in $(seq 600); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its window appeared"
    exit 1
  fi
  if xwininfo -root -tree | grep -qF "\"$caption\""; then
    window=yes
    break
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window \"$caption\" appeared"
  exit 1
fi
drawn=""
for _ in $(seq 40); do
  import -window root "$shot"
  if [ "$(convert "$shot" -format "%[fx:standard_deviation>0.01]" info:)" = 1 ]; then
    drawn=yes
    break
  fi
  sleep 0.5
done
if [ -z "$drawn" ]; then
  echo "the screen stayed blank"
  exit 1
fi
echo "standard deviation of the screen: $(convert "$shot" -format '%[fx:standard_deviation]' info:)"
if [ -s "$VT_MESSAGE_LOG" ]; then
  echo "message boxes at start:"
  cat "$VT_MESSAGE_LOG"
  exit 1
fi
if [ -n "${VT_KEEP_SCREENSHOT:-}" ]; then cp "$shot" "$VT_KEEP_SCREENSHOT"; fi
echo "ok"
