#!/usr/bin/env bash
# Builds the program and its tests with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs the whole suite
# there (the gui tests under a virtual display when there are any). Any
# memory error, leak or undefined behaviour fails its test. JOBS bounds
# the parallel builds and tests (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh" --fuzz
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build-sanitize"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
cd "$build"
jobs=${JOBS:-$(nproc)}
ctest --output-on-failure -j "$jobs" -LE gui -E '^Crashes[.]'
# The crash reporter's tests raise signals for the program's own handler:
# the sanitizer leaves those signals alone there.
ASAN_OPTIONS="$ASAN_OPTIONS:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0" \
  ctest --output-on-failure -j "$jobs" -LE gui -R '^Crashes[.]'
# Under GTK the leak reports need whole stacks, for the suppressions to
# recognise what the toolkit keeps (whole: a dialog's nested main loop is
# deep). One at a time: they share the display.
if ctest -N -L gui | grep -q "Total Tests: [1-9]"; then
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0:malloc_context_size=100" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --timeout 600 -L gui
fi
