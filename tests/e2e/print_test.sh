#!/usr/bin/env bash
# The report on paper, on the real program on the X server of $DISPLAY (run it under with_xvfb.sh
# for a server of its own), with the probe simulator on COM1: a patient with K1 = K2 = 44.00 and
# the A-constant 118.4 for both lenses, Start Scan until the unit stops after ten readings,
# Generate Report/Save, then Print (Alt+P) in the viewer and, in the print dialog, the printer
# "Print to File (PDF)" with a file name of the test's own. Checks the PDF with
# printed_report_check: one A4 page with the picture, both refraction tables legible beside the
# patient's name.
#   print_test.sh <program> <probe simulator> <data folder> <printed_report_check>
set -euo pipefail
program="$1"
simulator="$2"
data="$3"
check="$4"
. "$(dirname "$0")/e2e_test_support.sh"
require_tools_and_display xdotool xwininfo pdfinfo pdftotext pdfimages
make_program_folder "$program" "$data/ascan.html" "$data"/*.svg
start_program_with_simulator "$simulator" "VANTARO Tessel 2.0E - Ultrasound A-Scan"

# Each field is clicked in the middle of its place (window pixels of the layout's twips), then
# typed into: the name, K1, K2, the PC-IOL's and the AC-IOL's A-constant.
for field in "194 33 Ann Smith" "68 99 44.00" "190 99 44.00" "704 129 118.4" "703 301 118.4"; do
  read -r x y value <<<"$field"
  xdotool mousemove --window "$main" "$x" "$y" click 1
  xdotool type --delay 20 "$value"
done
scan_and_report
report="$work/ascanReport.html"
for value in "Ann Smith" 44.00 118.4; do
  [ "$(grep -c ">$value<" "$report" || true)" -ge 1 ] || { echo "the report lacks $value"; exit 1; }
done

viewer="$(xdotool search --name '^Print \?$' | head -n1)"
xdotool windowfocus --sync "$viewer"
xdotool key alt+p
wait_for window_shown "Print" || { echo "no print dialog"; exit 1; }
dialog="$(xdotool search --name '^Print$' | head -n1)"
xdotool windowfocus --sync "$dialog"
# The printer: "Print to File (PDF)" closes the list of printers (Alt+N, End); then the file
# (Alt+F), and Print (Enter).
pdf="$work/printed report.pdf"
xdotool key alt+n End alt+f ctrl+a
xdotool type --delay 10 "$pdf"
xdotool key Return
pdf_written() { [ -s "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1; }
wait_for pdf_written || { echo "no PDF file was printed"; exit 1; }
if [ -s "$VT_MESSAGE_LOG" ]; then
  echo "message boxes:"; cat "$VT_MESSAGE_LOG"; exit 1
fi
"$check" "$pdf" "Ann Smith"
