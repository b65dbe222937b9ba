"""The particle designer's exported engine code in the real engine. The page (opened in headless Chromium from
the build's folder) gives, for every preset and for an effect of the user's own pictures, the engine code it
shows and its own picture of the effect after the same updates, whole and layer by layer; the code is compiled
by the engine's own compiler and run under Wine with sparkbank.dll. Its saved frame, and a frame of each layer
alone taken in the same update, must show each layer's particles where the page shows them, in the page's
colours. The pictures the page draws are also compared texel for texel with the textures the engine loads from
the same files. Called by engine_client.py (case "designer")."""
import base64
import io
import os
import re
import shutil
import sys
import tempfile

from PIL import Image

BACKGROUND = (8, 10, 20)  # the page's and the exported camera's clear colour
WIDTH, HEIGHT = 640, 480  # the exported program's screen
UPDATES = 30  # the exported program saves its 30th frame
SAVE_LINE = '\t\tSaveBuffer FrontBuffer(), "effect.bmp"'


def slug(name):
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


def lit_pixels(image):
    """(x, y, colour) of the pixels that differ from the background."""
    width = image.size[0]
    return [(i % width, i // width, p) for i, p in enumerate(image.getdata())
            if max(abs(c - b) for c, b in zip(p, BACKGROUND)) > 30]


def summary(image):
    """How many pixels are lit, their centre, how far they spread from it (per axis) and their mean colour."""
    lit = lit_pixels(image)
    if not lit:
        return {"lit": 0, "centre": (0, 0), "spread": (0, 0), "colour": (0, 0, 0)}
    n = len(lit)
    centre = (sum(p[0] for p in lit) / n, sum(p[1] for p in lit) / n)
    spread = tuple((sum((p[axis] - centre[axis]) ** 2 for p in lit) / n) ** 0.5 for axis in (0, 1))
    return {"lit": n, "centre": centre, "spread": spread, "colour": tuple(sum(p[2][c] for p in lit) / n for c in range(3))}


def compare_frames(check, what, engine, page):
    """The engine's frame shows the page's particles: about as many lit pixels, around the same centre, of
    about the same colour (the two draw different random numbers, so only the picture as a whole can agree)."""
    e, p = summary(engine), summary(page)
    print(f"  {what}: engine {e['lit']} lit at {tuple(round(c) for c in e['centre'])} colour "
          f"{tuple(round(c) for c in e['colour'])}; page {p['lit']} lit at {tuple(round(c) for c in p['centre'])} "
          f"colour {tuple(round(c) for c in p['colour'])}", flush=True)
    if not check(e["lit"] > 30 and p["lit"] > 30, f"{what}: too few particles to compare ({e['lit']}, {p['lit']})"):
        return
    check(p["lit"] / 3 <= e["lit"] <= p["lit"] * 3, f"{what}: {e['lit']} lit pixels in the engine, {p['lit']} in the page")
    # The centres agree within 8% of the screen, or within half the particles' spread for an effect that fills
    # the screen with few particles (a snowfall).
    for axis, size in ((0, WIDTH), (1, HEIGHT)):
        apart = abs(e["centre"][axis] - p["centre"][axis])
        check(apart < max(0.08 * size, 0.5 * p["spread"][axis]),
              f"{what}: the particles' centre is {apart:.0f} pixels away from the page's along {'xy'[axis]}")
    colour_apart = max(abs(a - b) for a, b in zip(e["colour"], p["colour"]))
    check(colour_apart < 45, f"{what}: the particles' colour is {colour_apart:.0f} away from the page's")


def data_image(url):
    return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")


def with_layer_frames(code, layers):
    """The exported program, taking besides its frame one of each layer alone in the same update."""
    lines = [SAVE_LINE]
    for k in range(1, layers + 1):
        for j in range(1, layers + 1):
            lines.append(f"\t\t{'ShowEntity' if j == k else 'HideEntity'} mesh{j}")
        lines += ["\t\tRenderWorld", f'\t\tSaveBuffer BackBuffer(), "layer{k}.bmp"']
    assert SAVE_LINE in code
    return code.replace(SAVE_LINE, "\n".join(lines))


def page_effect(page, label):
    """What the page exports and draws for its current effect after the exported program's updates."""
    layers = len(page.Evaluate("designerTest.Effect().layers"))
    code = page.Evaluate("designerTest.EngineCode()")
    page.Evaluate("document.getElementById('restart').click()")
    page.Evaluate(f"designerTest.Step({UPDATES})")
    frames = [data_image(page.Evaluate(f"designerTest.Snapshot({WIDTH}, {HEIGHT})"))]
    frames += [data_image(page.Evaluate(f"designerTest.Snapshot({WIDTH}, {HEIGHT}, {k})")) for k in range(layers)]
    return {"name": label, "code": with_layer_frames(code, layers), "frames": frames}


def run_program(client, check, effect, files=()):
    """Compiles and runs one exported program; its frames (whole, then each layer), or None."""
    program = "designer_" + slug(effect["name"])
    source = os.path.join(client.programs, program + ".bb")
    with open(source, "w", newline="\r\n") as f:
        f.write(effect["code"])
    result = client.compiler(["-o", client_path(client.program(program)), client_path(source)], client.programs,
                             timeout_s=300)
    if not check(result.returncode == 0 and os.path.isfile(client.program(program)),
                 f"{program}.bb does not compile:\n{result.stdout}"):
        return None
    folder = client.folder_for(program, dlls=("sparkbank.dll",))
    shutil.copy(client.program(program), folder)
    for path in files:
        shutil.copy(path, folder)
    result = client.wine(os.path.join(folder, program + ".exe"), ["screenshot"], folder, three_d=True, timeout_s=900)
    check(result.returncode == 0, f"{program} ended with {result.returncode}")
    names = ["effect.bmp"] + [f"layer{k}.bmp" for k in range(1, len(effect["frames"]))]
    if not check(all(os.path.isfile(os.path.join(folder, n)) for n in names), f"{program} saved no frames"):
        return None
    frames = [Image.open(os.path.join(folder, n)).convert("RGB") for n in names]
    frames[0].save(os.path.join(client.screenshots, program + ".png"))
    effect["frames"][0].save(os.path.join(client.screenshots, program + "_page.png"))
    return frames


def compare_effect(client, check, effect, files=()):
    frames = run_program(client, check, effect, files)
    if frames is None:
        return
    compare_frames(check, f"{effect['name']}, whole", frames[0], effect["frames"][0])
    for k in range(1, len(frames)):
        compare_frames(check, f"{effect['name']}, layer {k}", frames[k], effect["frames"][k])


def make_pictures(folder):
    """A user's pictures: a glowing green ring with alpha (PNG) and embers on black (BMP, JPEG)."""
    ring = Image.new("RGBA", (40, 24))
    embers = Image.new("RGB", (20, 12))
    for y in range(24):
        for x in range(40):
            d = ((x - 19.5) ** 2 / 400 + (y - 11.5) ** 2 / 144) ** 0.5
            ring.putpixel((x, y), (60, 255, 120, max(0, int(255 * (1 - abs(d - 0.7) * 4)))))
    for y in range(12):
        for x in range(20):
            embers.putpixel((x, y), (0, 0, 0) if (x + y) % 5 == 0 else (255, 40 + 8 * x, 10 * y))
    paths = {"ring.png": ring, "embers.bmp": embers, "embers.jpg": embers}
    for name, image in paths.items():
        image.save(os.path.join(folder, name))
    return {name: os.path.join(folder, name) for name in paths}


def open_picture(page, path, transparency=None):
    page.Evaluate("document.getElementById('status').textContent = ''")
    page.SetFiles("#look-picture", [path])
    page.WaitFor("document.getElementById('status').textContent || !document.getElementById('problem').hidden", 60)
    if transparency:
        page.Evaluate(f"""(() => {{ const s = document.getElementById('look-transparency'); s.value = '{transparency}';
                          s.dispatchEvent(new Event('change')); }})()""")


def run(client, check, page_path):
    sys.path.insert(0, os.path.join(client.args.source, "designer", "tests"))
    from page_driver import Browser

    if not check(page_path and os.path.isfile(page_path),
                 f"no designer page at {page_path}: build the designer_page target"):
        return
    pictures = tempfile.mkdtemp(prefix="designer-pictures-")
    try:
        paths = make_pictures(pictures)
        effects, textures = [], []
        with Browser() as browser:
            page = browser.Open("file://" + os.path.abspath(page_path))
            page.Evaluate("designerTest.Pause()")
            for i, name in enumerate(page.Evaluate("designerTest.Presets()")):
                page.Evaluate(f"designerTest.SelectPreset({i})")
                effects.append(page_effect(page, name))

            # The user's pictures: the texels the page draws for each file and transparency.
            for name, transparency in (("ring.png", "alpha"), ("ring.png", "black"), ("embers.bmp", "black"),
                                       ("embers.bmp", "alpha"), ("embers.jpg", "black"), ("embers.jpg", "alpha")):
                open_picture(page, paths[name], transparency)
                textures.append((name, transparency, page.Evaluate("designerTest.TextureWords(0)")))

            # An effect of two layers with file textures: the fountain of sparks through the ring picture, and
            # smoke with the page's own smoke puff saved as a PNG file.
            page.Evaluate("designerTest.SelectPreset(1)")
            open_picture(page, paths["ring.png"], "alpha")
            page.Evaluate("document.getElementById('layer-add').click()")
            smoke = os.path.join(pictures, "smoke.png")
            with open(smoke, "wb") as f:
                f.write(base64.b64decode(page.Evaluate("designerTest.BuiltInPng('smoke')")))
            open_picture(page, smoke)
            for field, value in (("value-startY", 2), ("value-velocityY", 0.01), ("value-red", 150),
                                 ("value-green", 150), ("value-blue", 255), ("value-size", 1.5)):
                for end in ("low", "high"):
                    page.Evaluate(f"""(() => {{ const f = document.getElementById('{field}-{end}'); f.value = '{value}';
                                      f.dispatchEvent(new Event('change')); }})()""")
            page.Evaluate("""(() => { const s = document.getElementById('look-blend'); s.value = 'alpha';
                              s.dispatchEvent(new Event('change')); })()""")
            page.Evaluate("(() => { document.getElementById('effect-name').value = 'Own pictures'; "
                          "document.getElementById('effect-name').dispatchEvent(new Event('change')); })()")
            code = page.Evaluate("designerTest.EngineCode()")
            check('LoadTexture("ring.png", 1 + 2)' in code and 'LoadTexture("smoke.png", 1 + 2)' in code,
                  "the engine code does not load the two pictures")
            effects.append(page_effect(page, "Own pictures"))
            check(not page.Errors(), f"the designer page reported errors: {page.Errors()}")

        # The effects of several layers and of the user's pictures first, the textures, then the others.
        compare_effect(client, check, effects[-1], files=(paths["ring.png"], smoke))
        for effect in effects[-4:-1]:
            compare_effect(client, check, effect)
        check_textures(client, check, paths, textures)
        for effect in effects[:-4]:
            compare_effect(client, check, effect)
    finally:
        shutil.rmtree(pictures, ignore_errors=True)


def check_textures(client, check, paths, textures):
    """The engine loads each picture with the page's flags; its texels equal the page's (a JPEG's within what
    another decoder makes of it)."""
    folder = client.folder_for("designer_textures", dlls=())
    flags = {"alpha": 3, "black": 5}
    with open(os.path.join(folder, "textures.txt"), "w", newline="\r\n") as f:
        for name, transparency, _ in textures:
            f.write(f"{name} {flags[transparency]}\n")
    for path in set(paths.values()):
        shutil.copy(path, folder)
    source = os.path.join(client.args.source, "tests", "engine_client", "designer_textures.bb")
    shutil.copy(source, os.path.join(client.programs, "designer_textures.bb"))
    result = client.compiler(["-o", client_path(client.program("designer_textures")),
                              client_path(os.path.join(client.programs, "designer_textures.bb"))], client.programs)
    if not check(result.returncode == 0, f"designer_textures.bb does not compile:\n{result.stdout}"):
        return
    shutil.copy(client.program("designer_textures"), folder)
    client.wine(os.path.join(folder, "designer_textures.exe"), [], folder, three_d=True)
    log = os.path.join(folder, "textures.log")
    if not check(os.path.isfile(log), "designer_textures wrote no log"):
        return
    engine = {}
    with open(log) as f:
        current = None
        for line in f:
            words = line.split()
            if words and words[0] == "texture":
                current = (words[1], int(words[2]))
                engine[current] = {"side": [int(w) for w in words[3:5]] if words[3] != "none" else None, "words": []}
            elif current:
                engine[current]["words"] += [int(w, 16) for w in words]
    for name, transparency, page in textures:
        loaded = engine.get((name, flags[transparency]))
        what = f"{name} with flags {flags[transparency]}"
        if not check(loaded and loaded["side"], f"{what}: the engine did not load it"):
            continue
        check(loaded["side"] == page["side"], f"{what}: the engine's texture is {loaded['side']}, the page's {page['side']}")
        if name.endswith(".jpg"):
            # Two JPEG decoders round and spread the colour of sharp edges differently (measured: a mean of 6
            # and at most 41 apart for this picture's hard black dots).
            apart = [abs((a >> s & 255) - (b >> s & 255)) for a, b in zip(loaded["words"], page["words"])
                     for s in (0, 8, 16, 24)]
            mean = sum(apart) / max(1, len(apart))
            check(mean <= 10 and max(apart) <= 64, f"{what}: texels {mean:.1f} apart on average, up to {max(apart)}")
            print(f"  {what}: {loaded['side']}, texels {mean:.1f} apart on average, at most {max(apart)}", flush=True)
        else:
            same = loaded["words"] == page["words"]
            check(same, f"{what}: the engine's texels differ from the page's")
            print(f"  {what}: {loaded['side']}, {'the same texels' if same else 'other texels'}", flush=True)


def client_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")
