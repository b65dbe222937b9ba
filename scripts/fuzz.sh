#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ with clang (ASan + UBSan, libraries instrumented too) in build/fuzz
# and runs each for SECONDS (default 60). Fails when a target fails to build or finds a crash.
#
#   scripts/fuzz.sh [SECONDS]
#
# A target NAME may have fuzz/NAME.seeds: folders (one a line, relative to the repository) whose files seed
# its corpus; they are only read, and a missing one is an error. fuzz/NAME.options holds extra libFuzzer
# flags for it (words separated by blanks). Corpora and crash artifacts stay under build/fuzz.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFROSTVALE_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null

targets=$(sed -n 's/^[[:space:]]*frostvale_add_fuzzer([[:space:]]*\([A-Za-z0-9_]*\).*/\1/p' "$root"/fuzz/*.cmake | sort -u)
if [ -z "$targets" ]; then
    echo "fuzz.sh: no fuzz targets found under fuzz/" >&2
    exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets

failed=""
for target in $targets; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus" "$build/artifacts"
    seeds=()
    if [ -f "$root/fuzz/$target.seeds" ]; then
        while IFS= read -r dir; do
            [ -n "$dir" ] || continue
            if [ ! -d "$root/$dir" ]; then
                echo "fuzz.sh: seed folder $root/$dir of $target not found" >&2
                exit 1
            fi
            seeds+=("$root/$dir")
        done <"$root/fuzz/$target.seeds"
    fi
    options=()
    if [ -f "$root/fuzz/$target.options" ]; then
        read -r -a options <"$root/fuzz/$target.options"
    fi
    echo "fuzz.sh: $target for ${seconds}s"
    if ! "$build/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" "${seeds[@]}" >"$build/$target.log" 2>&1; then
        echo "fuzz.sh: $target FAILED, see $build/$target.log and $build/artifacts/" >&2
        tail -n 40 "$build/$target.log" >&2
        failed="$failed $target"
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | sed "s/^/  /" || true
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz.sh: failures:$failed" >&2
    exit 1
fi
echo "fuzz.sh: all targets ran ${seconds}s without a crash"
