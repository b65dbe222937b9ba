#!/usr/bin/env bash
# Builds everything and runs every test: native unit tests, the same blocks on a big-endian host, the
# naming check, the Windows tests under Wine (the real engine's among them), and a bounded fuzzing run of
# each fuzz target. Exit code 0 only when all of them pass.
#   scripts/test.sh            everything
#   FUZZ_SECONDS=N             seconds per fuzz target (default 60; 0 skips fuzzing)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "$(id -u)" -eq 0 ]; then
  bash scripts/setup.sh || exit 1
else
  sudo bash scripts/setup.sh || exit 1
fi

failed=()
step() {
  local name="$1"
  shift
  echo "=== $name"
  if ! "$@"; then
    failed+=("$name")
  fi
}

# The shared test data beside the checkout (real JCALG1 blocks) feeds the codec tests and the fuzz seeds:
# without it those would quietly test less, so its absence is a failure.
shared_data="$root/../shared/testdata/jcalg1/blocks"
step "shared test data" test -d "$shared_data"
[ -d "$shared_data" ] || echo "test.sh: shared test data not found at $shared_data" >&2

if [ -x scripts/build-deps.sh ]; then
  step "cross-built dependencies" bash scripts/build-deps.sh
fi

step "native configure" cmake --preset native
step "native build" cmake --build --preset native
step "native tests" ctest --preset native
step "thread sanitizer" bash scripts/tsan.sh
step "big-endian blocks" bash scripts/big-endian.sh

step "win32 configure" cmake --preset win32
step "win32 build" cmake --build --preset win32
step "naming convention" bash scripts/naming-check.sh
step "include paths" python3 scripts/include-check.py
step "formatting" bash scripts/format-check.sh
scripts/wine-run.sh --start || failed+=("wine session")
step "win32 tests (Wine)" ctest --preset win32
scripts/wine-run.sh --stop

if [ -x scripts/fuzz.sh ] && [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  step "fuzzing" bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi

if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
