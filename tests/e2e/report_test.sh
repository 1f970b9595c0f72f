#!/usr/bin/env bash
# The operator's road on the real program, on the X server of $DISPLAY (run it under with_xvfb.sh
# for a server of its own), with the probe simulator on COM1: Start Scan (Alt+S) until the unit
# stops after ten readings, then Generate Report/Save (Alt+G). Checks the report file (every key
# filled, CR LF lines), the graph picture (335 x 218 pixels), the viewer window "Print ?" and that
# no message box came up. The program runs from a copy in a temporary folder, so it writes nothing
# into the build tree.
#   report_test.sh <program> <probe simulator> <data folder>
set -euo pipefail
program="$1"
simulator="$2"
data="$3"
. "$(dirname "$0")/e2e_test_support.sh"
require_tools_and_display xdotool xwininfo identify
make_program_folder "$program" "$data/ascan.html" "$data"/*.svg

start_program_with_simulator "$simulator" "VANTARO Tessel 2.0E - Ultrasound A-Scan"
scan_and_report

report="$work/ascanReport.html"
[ -s "$report" ] || { echo "no report file"; exit 1; }
if grep -qE '\{[A-Za-z_0-9]+\}' "$report"; then
  echo "keys left in the report:"; grep -oE '\{[A-Za-z_0-9]+\}' "$report" | sort -u; exit 1
fi
lines="$(wc -l <"$report")"
crlf="$(grep -c $'\r$' "$report" || true)"
[ "$lines" -gt 100 ] && [ "$lines" = "$crlf" ] || { echo "lines $lines, CR LF lines $crlf"; exit 1; }
pictures=("$work"/Graph*.bmp)
[ "${#pictures[@]}" = 1 ] && [ -f "${pictures[0]}" ] || { echo "pictures: ${pictures[*]}"; exit 1; }
size="$(identify -format '%w x %h' "${pictures[0]}")"
[ "$size" = "335 x 218" ] || { echo "picture size $size"; exit 1; }
grep -qF "src='$(basename "${pictures[0]}")'" "$report" || { echo "the report does not show the picture"; exit 1; }
readings="$(grep -c "streaming stopped after" "$work/sim.log")"
[ "$readings" = 1 ] || { echo "scans: $readings"; exit 1; }
if [ -s "$VT_MESSAGE_LOG" ]; then
  echo "message boxes:"; cat "$VT_MESSAGE_LOG"; exit 1
fi
echo "ok: $lines report lines, picture $size"
