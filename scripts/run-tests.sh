#!/usr/bin/env bash
# Installs, builds and runs every test. Tests labelled gui run under a
# virtual display, also when other tests failed; the exit status is
# non-zero when any test failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
jobs=$(nproc)
status=0
ctest --output-on-failure --timeout 120 -j "$jobs" -LE gui || status=1
if ctest -N -L gui | grep -q "Total Tests: [1-9]"; then
  # One at a time: they share the display.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 300 -L gui || status=1
fi
exit "$status"
