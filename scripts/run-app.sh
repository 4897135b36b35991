#!/usr/bin/env bash
# Installs, builds and starts the program; arguments are passed on.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
exec "$root/build/bin/zelkovar" "$@"
