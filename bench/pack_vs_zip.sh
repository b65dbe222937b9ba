#!/usr/bin/env bash
# Pack creation against zip -9 on the same folder, side by side in one run: wall time and size of
# `packvfs create --level 9` and of `zip -9 -r`, and both ratios (ours / zip). Then the codec bench's size
# ratios against the original compressor at every window (level).
#
#   bench/pack_vs_zip.sh [FOLDER] [RUNS]
#
# FOLDER defaults to a copy of this repository's tracked files. RUNS (default 3) alternates the two tools;
# the best and the median wall time of each are printed, since the machine may be shared. PACKVFS and
# JCALG1_BENCH name the binaries (default: the native build); PACK_JOBS passes --jobs to the tool.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
packvfs=${PACKVFS:-$repo/build/native/bin/packvfs}
codec_bench=${JCALG1_BENCH:-$repo/build/native/bin/jcalg1_bench}
runs=${2:-3}
command -v zip >/dev/null || { echo "zip is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
[[ -x $packvfs ]] || { echo "no pack tool at $packvfs: build the native preset first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -n ${1:-} ]]; then
  folder=$(cd "$1" && pwd)
else
  folder=$work/repository
  mkdir -p "$folder"
  (cd "$repo" && git ls-files -z | xargs -0 cp --parents -t "$folder")
fi
files=$(find "$folder" -type f | wc -l)
bytes=$(find "$folder" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
echo "folder: $folder ($files files, $bytes bytes), $runs runs each"

jobs_arg=()
[[ -n ${PACK_JOBS:-} ]] && jobs_arg=(--jobs "$PACK_JOBS")

seconds() { # runs "$@" quietly, prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f\n", b - a}'
}

tool_times=()
zip_times=()
for ((run = 0; run < runs; run++)); do
  rm -f "$work/out.pak" "$work/out.zip"
  tool_times+=("$(seconds "$packvfs" create "$work/out.pak" "$folder" --level 9 "${jobs_arg[@]}")")
  zip_times+=("$(seconds bash -c 'cd "$1" && zip -9 -r -q "$2" .' _ "$folder" "$work/out.zip")")
done
tool_size=$(stat -c %s "$work/out.pak")
zip_size=$(stat -c %s "$work/out.zip")

best_median() { # "best median" of the numbers given
  printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%s %s\n", v[1], v[int((NR + 1) / 2)]}'
}
read -r tool_best tool_median < <(best_median "${tool_times[@]}")
read -r zip_best zip_median < <(best_median "${zip_times[@]}")

printf '\n%-22s %10s %10s %12s\n' "" "best s" "median s" "bytes"
printf '%-22s %10s %10s %12s\n' "packvfs create -l 9" "$tool_best" "$tool_median" "$tool_size"
printf '%-22s %10s %10s %12s\n' "zip -9 -r" "$zip_best" "$zip_median" "$zip_size"
awk -v tb="$tool_best" -v zb="$zip_best" -v tm="$tool_median" -v zm="$zip_median" -v ts="$tool_size" \
  -v zs="$zip_size" 'BEGIN {
    printf "%-22s %10.2f %10.2f %12.3f\n", "ours / zip", tb / zb, tm / zm, ts / zs
    printf "\ntime ratio target <= 1.00 (wall, best of each)%s\n", (tb / zb > 1) ? "  (missed)" : ""
  }'
echo "runs (tool): ${tool_times[*]}"
echo "runs (zip):  ${zip_times[*]}"

if [[ -x $codec_bench ]]; then
  echo
  echo "codec sizes against the original compressor, every window:"
  "$codec_bench" --sizes | sed -n '/^Totals per window/,$p'
fi
