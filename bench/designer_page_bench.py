#!/usr/bin/env python3
"""The particle update in the designer page (the core as WebAssembly, in headless Chromium) against the native
core's scalar and vector paths, over the same scene: ns per particle and ms per update, and the page's time over
native SSE2's. The page's goals: 200,000 particles at 60 updates a second (an update within 16.7 ms), and a
particle at most twice native SSE2's time. The native benchmark and the page take turns, two rounds each (each
timing the best of its own three), and each keeps its best, so that other work on the machine weighs on both
alike. Both time about two million particle steps a round.

    bench/designer_page_bench.py [--page build/designer/index.html] [--native build/native/bin/designer_update_bench]
"""
import argparse
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "designer", "tests"))
from page_driver import Browser  # noqa: E402

COUNTS = (10000, 50000, 200000)
ROUNDS = 2
FRAME_MS = 1000 / 60


def native_round(native):
    """{(path, count): ms per update} of one run of the native benchmark."""
    out = subprocess.run([native] + [str(c) for c in COUNTS], capture_output=True, text=True, check=True).stdout
    times = {}
    for line in out.splitlines():
        match = re.match(r"native (\w+)\s+(\d+) particles:\s+[\d.]+ ns/particle,\s+([\d.]+) ms/update", line)
        if match:
            times[(match.group(1), int(match.group(2)))] = float(match.group(3))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=os.path.join(root, "build", "designer", "index.html"))
    parser.add_argument("--native", default=os.path.join(root, "build", "native", "bin", "designer_update_bench"))
    args = parser.parse_args()
    native, page_ms = {}, {}
    with Browser() as browser:
        page = browser.Open("file://" + os.path.abspath(args.page))
        version = browser.version
        for _ in range(ROUNDS):
            for key, ms in native_round(args.native).items():
                native[key] = min(ms, native.get(key, ms))
            for count in COUNTS:
                updates = max(5, 2000000 // count)  # as the native benchmark's rounds
                result = page.Evaluate(f"designerTest.Bench({count}, {updates})")
                page_ms[count] = min(result["msPerUpdate"], page_ms.get(count, result["msPerUpdate"]))
    for count in COUNTS:
        for path in ("scalar", "sse2", "avx2"):
            if (path, count) in native:
                ms = native[(path, count)]
                print(f"native {path:6} {count:7d} particles: {1e6 * ms / count:7.2f} ns/particle, {ms:7.3f} ms/update")
        ms = page_ms[count]
        goal = "within" if ms <= FRAME_MS else "OVER"
        sse2 = native.get(("sse2", count))
        ratio = f"{ms / sse2:5.2f} x native sse2" if sse2 else "no native sse2 here"
        print(f"page   wasm   {count:7d} particles: {1e6 * ms / count:7.2f} ns/particle, {ms:7.3f} ms/update, "
              f"{ratio} ({goal} the 16.7 ms of 60 updates a second; {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
