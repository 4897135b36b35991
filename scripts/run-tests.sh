#!/usr/bin/env bash
# Installs, builds and runs every test. Tests labelled gui run under a
# virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
jobs=$(nproc)
ctest --output-on-failure -j "$jobs" -LE gui
if ctest -N -L gui | grep -q "Total Tests: [1-9]"; then
  xvfb-run -a ctest --output-on-failure -j "$jobs" -L gui
fi
