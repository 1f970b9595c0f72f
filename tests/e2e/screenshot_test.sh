#!/usr/bin/env bash
# Starts the real program on a virtual X server, takes a picture of the screen after a few
# seconds and checks that the window was drawn (the picture is not one flat colour) and that no
# message box came up. The program runs from a copy in a temporary folder, so it writes nothing
# into the build tree.
#   screenshot_test.sh <program> <data folder>
set -euo pipefail
program="$1"
data="$2"
for tool in xvfb-run import convert; do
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

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" & pid=$!
  sleep 3
  import -window root "$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' screenshot "$work/$name" "$shot"

[ -s "$shot" ] || { echo "no screenshot taken"; exit 1; }
deviation="$(convert "$shot" -format '%[fx:standard_deviation]' info:)"
echo "standard deviation of the screen: $deviation"
if ! awk -v d="$deviation" 'BEGIN { exit !(d > 0.01) }'; then
  echo "the screen is blank"
  exit 1
fi
if [ -s "$VT_MESSAGE_LOG" ]; then
  echo "message boxes at start:"
  cat "$VT_MESSAGE_LOG"
  exit 1
fi
if [ -n "${VT_KEEP_SCREENSHOT:-}" ]; then cp "$shot" "$VT_KEEP_SCREENSHOT"; fi
echo "ok"
