#!/usr/bin/env python3
"""The particle core's WebAssembly SIMD path where it runs: in headless Chromium (Debian's), the core's own
path comparison module (the same core build as the designer page's) steps random particles on the SIMD path and
on the scalar path. Checks that the core picks the SIMD path there, that its quads lie within 2 float ulps of
the scalar path's with the same colours and the same deaths in the same order, and that its vertex bytes and
deaths equal the native SSE2 path's bit for bit (sparkbank_path_digest).

    wasm_paths_test.py --module sparkbank_paths.wasm --digest sparkbank_path_digest
Exit code 0 when every check passes.
"""
import argparse
import base64
import os
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "designer", "tests"))
from page_driver import Browser  # noqa: E402

FIELDS = ("quads", "colourDifferences", "coordinatesApart", "worstUlps", "deathDifferences", "vectorDigestLow",
          "vectorDigestHigh", "scalarDigestLow", "scalarDigestHigh")
# seed, particles (not a multiple of four), passes, rolls beyond the kernels' reduction
CASES = ((20240611, 50003, 3, False), (77, 20001, 3, True))

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", flush=True)
    return condition


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--module", required=True)
    parser.add_argument("--digest", required=True)
    args = parser.parse_args()
    with open(args.module, "rb") as f:
        module = base64.b64encode(f.read()).decode()
    with Browser() as browser:
        page = browser.Open("about:blank", wait_for="true")
        page.Evaluate(f"""(async () => {{
            const bytes = Uint8Array.from(atob('{module}'), c => c.charCodeAt(0));
            const {{instance}} = await WebAssembly.instantiate(bytes, {{}});
            window.core = instance.exports;
            return true;
        }})()""")
        check(page.Evaluate("core.FastestIsSimd128()") == 1, "the core does not pick the SIMD path in the browser")
        for seed, count, passes, far_rolls in CASES:
            words = page.Evaluate(f"""(() => {{
                const at = core.ComparePaths({seed}, {count}, {passes}, {int(far_rolls)});
                return Array.from(new Uint32Array(core.memory.buffer, at, {len(FIELDS)}));
            }})()""")
            page_result = dict(zip(FIELDS, words))
            case = f"seed {seed}, {count} particles, {passes} passes" + (", far rolls" if far_rolls else "")
            print(f"{case}: {page_result['quads']} quads, {page_result['coordinatesApart']} coordinates apart "
                  f"from the scalar path's, at most {page_result['worstUlps']} ulps", flush=True)
            check(page_result["quads"] > count, f"{case}: only {page_result['quads']} quads were compared")
            check(page_result["colourDifferences"] == 0,
                  f"{case}: {page_result['colourDifferences']} colours differ from the scalar path's")
            check(page_result["worstUlps"] <= 2, f"{case}: a coordinate lies {page_result['worstUlps']} ulps from "
                                                 "the scalar path's")
            check(page_result["deathDifferences"] == 0, f"{case}: the deaths differ from the scalar path's")
            native = subprocess.run([args.digest, "sse2", str(seed), str(count), str(passes), str(int(far_rolls))],
                                    capture_output=True, text=True, check=True)
            native_result = dict(zip(FIELDS, (int(w) for w in native.stdout.split())))
            # Rolls beyond the kernels' reduction take the C library's sine and cosine, whose last bits differ
            # between the browser's C library and the native one: there only the scalar tolerance holds.
            if not far_rolls:
                same = all(page_result[k] == native_result[k] for k in ("vectorDigestLow", "vectorDigestHigh"))
                check(same, f"{case}: the SIMD path's vertices and deaths differ from the native SSE2 path's")
    if failures:
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
