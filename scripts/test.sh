#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# An optional argument names the preset (default or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/deps.sh --test
cmake --preset "$preset"
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
