#!/usr/bin/env bash
# Builds the virtual-file core and its thread tests (the tables, the load report's writer) with ThreadSanitizer
# (clang) in build/tsan and runs them: any unguarded access to shared state fails the run. Only those test
# programs are built.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/tsan"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=thread"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j2 --target packvfs_vfs_thread_tests packvfs_load_report_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$build/bin/packvfs_vfs_thread_tests"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$build/bin/packvfs_load_report_tests"
