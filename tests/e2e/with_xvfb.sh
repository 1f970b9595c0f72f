#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and stops the server afterwards, whatever the
# outcome. The server picks a free display itself (Xvfb -displayfd), so commands started at the
# same time never meet on one display, and it admits only clients holding this run's cookie.
#   with_xvfb.sh <command> [arguments...]
# The screen is $VT_XVFB_SCREEN (default 1280x1024x24). Exit status: the command's; 77 (CTest's
# skip code) when Xvfb or xauth is not installed; 70 when the server did not start.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi
for tool in Xvfb xauth; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

# The server and the command get TERM when this script dies, even when it is killed outright.
guard=()
command -v setpriv >/dev/null && guard=(setpriv --pdeathsig TERM)

# A run killed outright cannot remove its folder; the next run removes those of dead runs.
tmp="${TMPDIR:-/tmp}"
for stale in "$tmp"/with_xvfb.*.*; do
  owner="${stale#"$tmp"/with_xvfb.}"
  owner="${owner%%.*}"
  [[ "$owner" =~ ^[0-9]+$ ]] || continue
  if [ -d "$stale" ] && [ -O "$stale" ] && ! kill -0 "$owner" 2>/dev/null; then rm -rf "$stale"; fi
done
work="$(mktemp -d "$tmp/with_xvfb.$$.XXXXXX")"
xvfb_pid=""
command_pid=""

# Stops a process (with its process group when it leads one): TERM, then KILL after 5 s.
stop() {
  local pid="$1"
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  trap - EXIT TERM INT HUP
  if [ -n "$command_pid" ]; then stop "$command_pid"; fi
  if [ -n "$xvfb_pid" ]; then stop "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A test killed by a time limit or by the operator still takes its server down.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# The server reads every cookie of its file, whatever display an entry names; the client entry for
# the real display is added once the server has said which one it took.
export XAUTHORITY="$work/Xauthority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

mkfifo "$work/display"
"${guard[@]}" Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
  -screen 0 "${VT_XVFB_SCREEN:-1280x1024x24}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
# Xvfb writes the display number once it accepts clients; an empty read means it gave up.
display=""
read -r -t 30 display <"$work/display" || true
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  echo "the virtual X server did not start:"
  cat "$work/xvfb.log"
  exit 70
fi
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$display"

# The command leads a process group of its own, so whatever it starts is stopped with it; its
# temporary files go into this run's folder, so they are removed with it.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
"${guard[@]}" setsid "$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
exit "$status"  # the cleanup stops whatever the command left running, then the server
