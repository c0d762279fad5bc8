#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vantry need; skips what is installed.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  qt6-base-dev libsqlite3-dev libzip-dev zlib1g-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-openpyxl zip unzip locales
  qt6-webengine-dev fonts-noto-cjk poppler-utils sqlite3
  qt6-translations-l10n
  # The fuzz preset: clang with libFuzzer and the sanitizers' runtimes.
  clang libclang-rt-14-dev
)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A locale with a decimal comma, for the tests that numbers keep "." whatever the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
