#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every source of the project and fails on any
# finding. Needs a configured build folder (default build/) for its compile commands.
#   scripts/tidy.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first" >&2
  exit 2
fi
if ! command -v run-clang-tidy >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-tidy
fi
# The layering checks are sources that must not compile.
files="$(pwd)/(src|tools|bench|fuzz|tests/(e2e|integration|support))/.*\\.cpp$"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$files" >"$log" 2>&1 || true
if grep -E "(warning|error):" "$log" >/dev/null; then
  grep -E -A3 "(warning|error):" "$log"
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: clean"
