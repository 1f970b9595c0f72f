# Shared by the end-to-end scripts (sourced): the tools and display they need, and a program
# folder of their own in a temporary folder, so a run writes nothing into the build tree.

# Skips the test (exit 77) when one of the tools is missing; fails without an X server.
require_tools_and_display() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
  if [ -z "${DISPLAY:-}" ]; then
    echo "no X server (DISPLAY is not set)"
    exit 1
  fi
}

# Makes $work, a program folder with the program and the given data files, and sets up the
# environment the program runs in there (its own home and runtime folder, message boxes logged,
# no print server).
# Processes added to `pids` are stopped and $work removed when the script ends.
make_program_folder() {
  local program="$1"
  shift
  work="$(mktemp -d)"
  pids=()
  trap e2e_cleanup EXIT
  trap 'exit 143' TERM
  cp "$program" "$@" "$work/"
  mkdir -m 0700 "$work/run"
  export HOME="$work" XDG_RUNTIME_DIR="$work/run" VT_MESSAGE_LOG="$work/messages.log"
  export QT_QPA_PLATFORM=xcb
  # No print server: the print dialog offers only Qt's PDF file, and no run reaches a real printer.
  export CUPS_SERVER="$work/no-print-server"
  name="$(basename "$program")"
}

# Waits up to a minute for a command to succeed.
wait_for() {
  for _ in $(seq 600); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
window_shown() { xwininfo -root -tree | grep -qF "\"$1\""; }

# Starts the probe simulator on COM1 of $work and the program there, and waits for its main window
# with this caption; $main is that window.
#   start_program_with_simulator <probe simulator> <main window caption>
start_program_with_simulator() {
  "$1" --link "$work/ports/com1" --seed 3 --rate 100 >"$work/sim.log" 2>&1 &
  pids+=($!)
  wait_for grep -q "linked as" "$work/sim.log" || { echo "the simulator did not start"; exit 1; }
  (cd "$work" && exec "./$name") &
  pids+=($!)
  wait_for window_shown "$2" || { echo "no main window"; exit 1; }
  main="$(xdotool search --name "^$2\$" | head -n1)"
  xdotool windowfocus --sync "$main"
}

# Start Scan (Alt+S) until the unit stops after ten readings, then Generate Report/Save (Alt+G)
# until the viewer "Print ?" shows.
scan_and_report() {
  xdotool windowfocus --sync "$main"
  xdotool key --window "$main" alt+s
  wait_for grep -q "streaming stopped" "$work/sim.log" || { echo "the scan did not end"; cat "$work/sim.log"; exit 1; }
  xdotool windowfocus --sync "$main"
  xdotool key --window "$main" alt+g
  wait_for window_shown "Print ?" || { echo "no viewer window \"Print ?\""; exit 1; }
}

e2e_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
