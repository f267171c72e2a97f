#!/usr/bin/env bash
# Installs what is missing, builds Qorvanel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default --target qorvanel
exec build/app/qorvanel
