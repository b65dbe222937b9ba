#!/usr/bin/env bash
# Blocks must not depend on the host's byte order: builds the block digest program for a big-endian
# processor (s390x, run through QEMU's user-mode emulator) and compares its lines with the native build's
# on the shared original inputs and generated ones. Needs the native build (build/native) first.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/big-endian"
native="$root/build/native/bin/jcalg1_block_digest"
originals="$root/../shared/testdata/jcalg1/originals"
[[ -x $native ]] || { echo "big-endian.sh: no $native (build the native preset first)" >&2; exit 1; }
mkdir -p "$out"

s390x-linux-gnu-g++ -std=c++20 -O2 -static -Wall -Wextra -Werror \
    -DFROSTVALE_SHARED_DIR="\"$root/../shared\"" -I"$root" \
    "$root/packvfs/codec/tests/block_digest.cpp" "$root/packvfs/codec/tests/codec_test_data.cpp" \
    "$root"/packvfs/codec/*.cpp -o "$out/jcalg1_block_digest"

inputs=("$originals"/*)
inputs=("${inputs[@]##*/}") # the programs take names within the folder
status=0
"$native" "${inputs[@]}" >"$out/little.txt" || status=1
qemu-s390x-static "$out/jcalg1_block_digest" "${inputs[@]}" >"$out/big.txt" || status=1
if ! diff -u "$out/little.txt" "$out/big.txt" || [ "$status" -ne 0 ]; then
  echo "big-endian.sh: blocks differ between byte orders, or some do not decode" >&2
  exit 1
fi
echo "big-endian.sh: $(wc -l <"$out/big.txt") blocks identical on both byte orders"
