#!/usr/bin/env bash
# Checks that every C and C++ source in the repository is formatted by the repository's .clang-format.
# Its InsertBraces needs clang-format 15 or later: Debian 12's default is 14, so this uses clang-format-16
# (scripts/setup.sh installs it). Exit code 0 only when no file would change.
#   scripts/format-check.sh           check
#   scripts/format-check.sh --fix     format every file in place
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

format=clang-format-16
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = --fix ]; then
  exec "$format" -i "${files[@]}"
fi
"$format" --dry-run -Werror "${files[@]}"
