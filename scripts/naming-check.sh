#!/usr/bin/env bash
# Checks the product's sources against the naming convention in .clang-tidy. The portable cores are read
# through the native build's compile commands, the Windows bindings through the win32 build's (as the
# mingw compiler sees them). Exit code 0 only when no name breaks the convention.
#   scripts/naming-check.sh            after both presets have been configured
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The product: what ships and the tools that make or serve it; tests, benchmarks and fuzz targets are not.
product='^'"$root"'/(designer|dialog|engine|packvfs|pictures|saver|settings|sparkbank|tools)/((?!tests/).)*\.(cpp|c)$'

status=0
for build in native win32; do
  db="build/$build/compile_commands.json"
  if [ ! -f "$db" ]; then
    echo "naming-check: $db not found; configure the $build preset first" >&2
    exit 1
  fi
done

# Files of the Windows build that the native build does not compile (the bindings).
mapfile -t native_files < <(python3 -c 'import json,sys; [print(e["file"]) for e in json.load(open(sys.argv[1]))]' \
  build/native/compile_commands.json | sort -u)
mapfile -t win_only < <(python3 -c 'import json,sys; [print(e["file"]) for e in json.load(open(sys.argv[1]))]' \
  build/win32/compile_commands.json | sort -u | comm -23 - <(printf '%s\n' "${native_files[@]}"))

run() { run-clang-tidy -quiet -j 2 "$@" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*(warning|error):' ; }

report=$(mktemp)
run -p build/native "$product" >>"$report"
if [ "${#win_only[@]}" -gt 0 ]; then
  gcc_inc=$(dirname "$(i686-w64-mingw32-g++-posix -print-libgcc-file-name)")/include
  # Only the product's own files among them.
  win_regex="^($(printf '%s\n' "${win_only[@]}" | grep -P "$product" | sed 's/[.+]/\\&/g' | paste -sd'|'))\$"
  run -p build/win32 -extra-arg=--target=i686-w64-mingw32 -extra-arg=-nostdinc++ \
    "-extra-arg=-isystem$gcc_inc/c++" "-extra-arg=-isystem$gcc_inc/c++/i686-w64-mingw32" \
    "-extra-arg=-isystem$gcc_inc/c++/backward" "$win_regex" >>"$report"
fi
sort -u "$report" -o "$report"
if [ -s "$report" ]; then
  cat "$report"
  echo "naming-check: $(wc -l <"$report") names break the convention (see .clang-tidy)"
  status=1
else
  echo "naming-check: every name follows the convention"
fi
rm -f "$report"
exit $status
