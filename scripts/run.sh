#!/usr/bin/env bash
# The main job: builds the native preset, packs samples/ with the packvfs tool, lists and verifies the pack,
# extracts it into a temporary folder and compares the result with samples/ byte for byte.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "$(id -u)" -eq 0 ]; then
  bash scripts/setup.sh
else
  sudo bash scripts/setup.sh
fi

cmake --preset native
cmake --build --preset native

tool="$root/build/native/bin/packvfs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "=== packvfs create"
"$tool" create "$work/samples.pak" samples --level 9
echo "=== packvfs list"
"$tool" list "$work/samples.pak"
echo "=== packvfs verify"
"$tool" verify "$work/samples.pak"
echo "=== packvfs extract"
"$tool" extract "$work/samples.pak" "$work/out"
# Names in a pack are lower-case; the sample folder's names are too, so the trees compare directly.
diff -r samples "$work/out/samples"
echo "run.sh: samples/ packed, listed, verified and extracted back identically"
