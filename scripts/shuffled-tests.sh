#!/usr/bin/env bash
# Runs each test program that needs no display whole in one process, in a
# shuffled order and twice, so that a test that depends on another one
# fails. Expects the build of scripts/build.sh; the seed may be given.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seed=${1:-1}
export ZELKOVAR_TEST_FIXTURES="$root/tests/support" ZELKOVAR_RESOURCES="$root/resources"
logs=$(mktemp -d)
# Pictures the tests write for review land in the scratch folder.
cd "$logs" || exit 1
status=0
pids=()
programs=()
for program in "$root"/build/bin/*_tests; do
  case $(basename "$program") in gui_tests | e2e_tests) continue ;; esac
  timeout 600 "$program" --gtest_shuffle --gtest_repeat=2 --gtest_random_seed="$seed" \
    >"$logs/$(basename "$program").log" 2>&1 &
  pids+=($!)
  programs+=("$(basename "$program")")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "== ${programs[$i]} failed run whole and shuffled:"
    grep -E '^\[  FAILED  \]|Failure|seed of' "$logs/${programs[$i]}.log" | head -40
    tail -5 "$logs/${programs[$i]}.log"
  fi
done
[ "$status" -eq 0 ] && echo "Every test program passed run whole and shuffled (seed $seed)."
rm -rf "$logs"
exit "$status"
