#!/usr/bin/env bash
# Starts the real program on a virtual X server, waits for its window to appear, takes a picture
# of the screen and checks that the window was drawn (the picture is not one flat colour) and that
# no message box came up. The program runs from a copy in a temporary folder, so it writes
# nothing into the build tree.
#   screenshot_test.sh <program> <data folder> <window caption>
set -euo pipefail
program="$1"
data="$2"
caption="$3"
for tool in xvfb-run xwininfo import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
cp "$data"/*.svg "$work/" 2>/dev/null || true
mkdir -m 0700 "$work/run"
export HOME="$work" XDG_RUNTIME_DIR="$work/run" VT_MESSAGE_LOG="$work/messages.log"
export QT_QPA_PLATFORM=xcb
name="$(basename "$program")"
shot="$work/shot.png"

# Waits (a minute at most, so a slow machine is no failure) for the window and then for a screen
# that is not one flat colour; exit status 2: the program ended, 3: no window, 4: nothing drawn.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" & pid=$!
  result=3
  for _ in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then result=2; break; fi
    if xwininfo -root -tree | grep -qF "\"$3\""; then result=4; break; fi
    sleep 0.1
  done
  if [ "$result" = 4 ]; then
    for _ in $(seq 40); do
      import -window root "$2"
      if [ "$(convert "$2" -format "%[fx:standard_deviation>0.01]" info:)" = 1 ]; then
        result=0
        break
      fi
      sleep 0.5
    done
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit "$result"
' screenshot "$work/$name" "$shot" "$caption" || status=$?

case "$status" in
  0) ;;
  2) echo "the program ended before its window appeared"; exit 1 ;;
  3) echo "no window \"$caption\" appeared"; exit 1 ;;
  4) echo "the screen stayed blank"; exit 1 ;;
  *) echo "the virtual X server failed ($status)"; exit 1 ;;
esac
echo "standard deviation of the screen: $(convert "$shot" -format '%[fx:standard_deviation]' info:)"
if [ -s "$VT_MESSAGE_LOG" ]; then
  echo "message boxes at start:"
  cat "$VT_MESSAGE_LOG"
  exit 1
fi
if [ -n "${VT_KEEP_SCREENSHOT:-}" ]; then cp "$shot" "$VT_KEEP_SCREENSHOT"; fi
echo "ok"
