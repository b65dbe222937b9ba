#!/usr/bin/env python3
"""Makes the particle designer's folder: the page's files, and the WebAssembly module as base64 in a script
(a page opened from the file system may load scripts beside it but fetch no other file).

    make_page.py --wasm sparkbank_page.wasm --web designer/web --out build/designer
"""
import argparse
import base64
import os
import shutil


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = set()
    for name in sorted(os.listdir(args.web)):
        if name.endswith((".html", ".js", ".css")):
            shutil.copyfile(os.path.join(args.web, name), os.path.join(args.out, name))
            wanted.add(name)
    with open(args.wasm, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    module = os.path.join(args.out, "sparkbank_wasm.js")
    with open(module + ".part", "w", encoding="ascii") as f:
        f.write("// The particle library's core as WebAssembly, made by the build from its own sources.\n")
        f.write("var Designer = window.Designer || {};\nwindow.Designer = Designer;\n")
        f.write(f'Designer.kSparkbankWasm = "{encoded}";\n')
    os.replace(module + ".part", module)
    wanted.add("sparkbank_wasm.js")
    for name in os.listdir(args.out):  # files a renamed or removed source left behind
        path = os.path.join(args.out, name)
        if name not in wanted and os.path.isfile(path):
            os.remove(path)


if __name__ == "__main__":
    main()
