#!/usr/bin/env bash
# Installs, with the system's package manager, whatever the build, the program and the tests need
# and the machine lacks, and generates the decimal-comma locale the tests run under once more.
# Safe to run again: it installs and generates nothing when everything is present.
set -euo pipefail

pkgs=(
  cmake make g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils
  fonts-dejavu-core fonts-liberation
  locales
)
# A locale that writes numbers with a decimal comma.
comma_locale="de_DE.UTF-8"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a lists de_DE.UTF-8 as de_DE.utf8.
if ! locale -a 2>/dev/null | grep -qix "de_DE\.utf-\?8"; then
  echo "Generating the locale $comma_locale"
  if ! grep -qx "$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$comma_locale UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen
fi
