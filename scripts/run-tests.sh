#!/usr/bin/env bash
# Installs, builds and runs every test. Tests labelled gui run under virtual
# displays, also when other tests failed; the exit status is non-zero when
# any test failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
jobs=$(nproc)
status=0
ctest --output-on-failure --timeout 120 -j "$jobs" -LE gui || status=1
bash "$root/scripts/run-gui-tests.sh" || status=1
exit "$status"
