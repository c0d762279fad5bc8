#!/usr/bin/env bash
# Installs what is missing on a fresh Debian 12 machine (as root, or through sudo), builds the
# release program folder and starts Vantry from it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
cd build/release/bin
exec ./Vantry "$@"
