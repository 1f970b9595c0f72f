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
# environment the program runs in there (its own home and runtime folder, message boxes logged).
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
  name="$(basename "$program")"
}

e2e_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
