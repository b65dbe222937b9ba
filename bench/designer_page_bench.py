#!/usr/bin/env python3
"""The particle update in the designer page (the core as WebAssembly, in headless Chromium) against the native
core's scalar and vector paths, over the same scene: ns per particle and ms per update. The page's goal is
50,000 particles at 60 updates a second: an update within 16.7 ms.

    bench/designer_page_bench.py [--page build/designer/index.html] [--native build/native/bin/designer_update_bench]
"""
import argparse
import os
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "designer", "tests"))
from page_driver import Browser  # noqa: E402

COUNTS = (10000, 50000)
UPDATES = 100  # a round; the page and the native benchmark each take the best of three


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=os.path.join(root, "build", "designer", "index.html"))
    parser.add_argument("--native", default=os.path.join(root, "build", "native", "bin", "designer_update_bench"))
    args = parser.parse_args()
    native = subprocess.run([args.native] + [str(c) for c in COUNTS], capture_output=True, text=True, check=True)
    print(native.stdout, end="")
    with Browser() as browser:
        page = browser.Open("file://" + os.path.abspath(args.page))
        version = browser.version
        for count in COUNTS:
            result = page.Evaluate(f"designerTest.Bench({count}, {UPDATES})")
            goal = "within" if result["msPerUpdate"] <= 1000 / 60 else "OVER"
            print(f"page   wasm   {result['live']:7d} particles: {result['nsPerParticle']:7.2f} ns/particle, "
                  f"{result['msPerUpdate']:7.3f} ms/update ({goal} the 16.7 ms of 60 updates a second; {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
