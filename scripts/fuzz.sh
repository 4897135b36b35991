#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang as libFuzzer programs under
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, and runs
# them all at once (or only the targets named after the seconds), each for
# the given number of seconds (default 60),
# starting from its seed corpus and its regressions. New inputs go to build-fuzz/corpus/<target>/; an input that fails
# a property is left as build-fuzz/crash-<target>-* (copy it into
# fuzz/regressions/<target>/ so that it stays a test); an input that takes
# over 2 s fails as well (over 1 s for the box-language reader, which a
# paste runs while a person waits). Prints the executions of each target; fails when
# any target found a failure. JOBS bounds the parallel build (default:
# every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
bash "$root/scripts/install-deps.sh" --fuzz
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
shift || true
targets=${*:-$(cd "$root/fuzz" && ls corpus)}
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target $(for t in $targets; do echo "fuzz_$t"; done)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export ZELKOVAR_RESOURCES="$root/resources"
# The targets run side by side, one process each.
# A target's regressions, when it has any (libFuzzer stops at a folder
# that is not there).
regressions_of() { if [ -d "$root/fuzz/regressions/$1" ]; then echo "$root/fuzz/regressions/$1"; fi; }
limit_of() { if [ "$1" = box_language ]; then echo 1; else echo 2; fi; }
for t in $targets; do
  mkdir -p "$build/corpus/$t"
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout="$(limit_of "$t")" -artifact_prefix="$build/crash-$t-" -print_final_stats=1 \
    "$build/corpus/$t" "$root/fuzz/corpus/$t" $(regressions_of "$t") >"$build/fuzz-$t.log" 2>&1 &
  echo $! >"$build/fuzz-$t.pid"
done
failed=0
for t in $targets; do
  if ! wait "$(cat "$build/fuzz-$t.pid")"; then
    failed=1
    echo "$t: FAILED (see $build/fuzz-$t.log)"
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || echo '?')
  echo "$t: $executions executions"
done
exit $failed
