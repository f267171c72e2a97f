#!/usr/bin/env bash
# The build as packagers run it: the Unix Makefiles generator, two jobs, the executable only.
# Usage: check_makefiles.sh <source folder>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$1" -B "$work" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work" --target qorvanel -j2 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }
"$work/app/qorvanel" --version
