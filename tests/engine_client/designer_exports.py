"""The particle designer's exported engine code in the real engine: for every preset of the page (opened in
headless Chromium from the build's folder), the engine code the page shows is compiled by the engine's own
compiler and run under Wine with sparkbank.dll; its saved frame must show the effect's particles in the
effect's colour. Called by engine_client.py (case "designer")."""
import os
import re
import shutil
import sys

from PIL import Image

BACKGROUND = (8, 10, 20)  # the page's and the exported camera's clear colour


def slug(name):
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


def lit_pixels(image):
    return [p for p in image.getdata() if max(abs(c - b) for c, b in zip(p, BACKGROUND)) > 30]


def strongest_channel(colour):
    return max(range(3), key=lambda c: colour[c])


def run(client, check, page_path):
    sys.path.insert(0, os.path.join(client.args.source, "designer", "tests"))
    from page_driver import Browser

    if not check(page_path and os.path.isfile(page_path),
                 f"no designer page at {page_path}: build the designer_page target"):
        return
    exported = []
    with Browser() as browser:
        page = browser.Open("file://" + os.path.abspath(page_path))
        page.Evaluate("designerTest.Pause()")
        for i, name in enumerate(page.Evaluate("designerTest.Presets()")):
            page.Evaluate(f"designerTest.SelectPreset({i})")
            effect = page.Evaluate("designerTest.Effect()")
            start = [sum(effect["values"][k]) / 2 for k in ("red", "green", "blue")]
            exported.append((slug(name), page.Evaluate("designerTest.EngineCode()"), start))
        check(not page.Errors(), f"the designer page reported errors: {page.Errors()}")

    for name, code, start in exported:
        program = "designer_" + name
        source = os.path.join(client.programs, program + ".bb")
        with open(source, "w", newline="\r\n") as f:
            f.write(code)
        result = client.compiler(["-o", client_path(client.program(program)), client_path(source)], client.programs,
                                 timeout_s=300)
        if not check(result.returncode == 0 and os.path.isfile(client.program(program)),
                     f"{program}.bb does not compile:\n{result.stdout}"):
            continue
        folder = client.folder_for(program, dlls=("sparkbank.dll",))
        shutil.copy(client.program(program), folder)
        result = client.wine(os.path.join(folder, program + ".exe"), ["screenshot"], folder, three_d=True)
        shot = os.path.join(folder, "effect.bmp")
        check(result.returncode == 0, f"{program} ended with {result.returncode}")
        if not check(os.path.isfile(shot), f"{program} saved no frame"):
            continue
        image = Image.open(shot).convert("RGB")
        lit = lit_pixels(image)
        check(len(lit) > 150, f"{program}: {len(lit)} pixels show particles")
        if lit:
            mean = [sum(p[c] for p in lit) / len(lit) for c in range(3)]
            check(strongest_channel(mean) == strongest_channel(start),
                  f"{program}: the particles are {[round(c) for c in mean]}, the effect starts at {start}")
            print(f"  {program}: {len(lit)} lit pixels, mean colour {[round(c) for c in mean]}", flush=True)
        image.save(os.path.join(client.screenshots, program + ".png"))


def client_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")
