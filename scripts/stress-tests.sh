#!/usr/bin/env bash
# Runs the whole suite (scripts/run-tests.sh) on a loaded machine: beside
# it, as many copies as the machine has processors (or the number given)
# of the heaviest test program run over and over, until the suite ends.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
copies=${1:-$(nproc)}
bash "$root/scripts/build.sh" || exit 1
export ZELKOVAR_TEST_FIXTURES="$root/tests/support" ZELKOVAR_RESOURCES="$root/resources"
load=()
for _ in $(seq "$copies"); do
  (while true; do "$root/build/bin/notebook_tests" >/dev/null 2>&1; done) &
  load+=($!)
done
echo "Running the suite beside $copies copies of notebook_tests."
start=$(date +%s)
bash "$root/scripts/run-tests.sh"
status=$?
kill "${load[@]}" 2>/dev/null
pkill -f "$root/build/bin/notebook_tests" 2>/dev/null
wait 2>/dev/null
echo "The suite ended with status $status after $(($(date +%s) - start)) s under load."
exit "$status"
