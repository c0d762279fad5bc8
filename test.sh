#!/usr/bin/env bash
# Builds Vantry with sanitizers and runs every test. The debug build compiles the benchmarks
# and the fuzz targets too, and the fuzz preset builds those again as libFuzzer programs under
# clang, so that a break of any program that the README or docs/ build fails here. On a fresh
# Debian 12 machine it first installs the packages the build needs (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
# The tests that start threads, once more under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"
