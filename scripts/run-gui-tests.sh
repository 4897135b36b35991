#!/usr/bin/env bash
# Runs the tests labelled gui of build/ in shards side by side. Tests of one
# shard run one at a time on its own virtual display, with a home and a
# runtime folder of its own, so that the programs of two shards never meet
# (the running program answers later starts through the runtime folder).
# SHARDS overrides the number of shards (default: half the processors, 2 to
# 4). Tests are picked by name: their numbers can shift between two runs of
# ctest, since each run lists the test programs' tests again. The exit
# status is non-zero when any test failed or a shard ran other than its
# own tests.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root/build"
names=$(ctest -N -L gui | sed -n 's/^ *Test *#[0-9]*: *\([^ ]*\).*/\1/p')
[ -n "$names" ] || exit 0
cores=$(nproc)
shards=${SHARDS:-$(( cores / 2 < 2 ? 2 : (cores / 2 > 4 ? 4 : cores / 2) ))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number no server holds, nor an earlier shard of this run.
display=99
free_display() {
  display=$((display + 1))
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
}
pids=()
counts=()
logs=()
for ((s = 0; s < shards; s++)); do
  mine=$(echo "$names" | awk -v n="$shards" -v s="$s" '(NR - 1) % n == s')
  [ -n "$mine" ] || continue
  counts+=("$(echo "$mine" | wc -l)")
  logs+=("$work/shard-$s.log")
  pattern="^($(echo "$mine" | sed 's/[.]/\\./g' | paste -sd'|' -))\$"
  free_display
  home="$work/home-$s"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  (
    export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" \
      XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
    xvfb-run -n "$display" -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure --timeout 300 -L gui -R "$pattern"
  ) >"$work/shard-$s.log" 2>&1 &
  pids+=("$!")
  sleep 1
done
status=0
for ((s = 0; s < ${#pids[@]}; s++)); do
  wait "${pids[$s]}" || status=1
done
for log in "$work"/shard-*.log; do cat "$log"; done
for ((s = 0; s < ${#pids[@]}; s++)); do
  if ! grep -q "tests failed out of ${counts[$s]}\$" "${logs[$s]}"; then
    echo "shard $s did not run its ${counts[$s]} display tests" >&2
    status=1
  fi
done
exit "$status"
