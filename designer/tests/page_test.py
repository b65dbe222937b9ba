#!/usr/bin/env python3
"""The particle designer in a real browser: headless Chromium (or Firefox ESR) opens the page from the file system.

    page_test.py --page build/designer/index.html --replay designer_replay CASE [--browser firefox] [--screenshot PNG]
    loads         the page and every preset (every layer) run with no console error, drawing and exporting
    matches_core  with a fixed seed, each layer's vertices after K updates equal the native core's for its calls
    controls      a changed control changes the running effect; a typed value out of range is clamped
    bad_input     a file or link that is not an effect is refused with a message and the effect kept; files
                  and links of the first (one-layer) version still open
    layers        layers added, duplicated, removed, reordered, hidden and solo'd while the effect runs
    textures      pictures opened as textures (as the engine loads them), their export, bad pictures refused
Exit code 0 when every check passes.
"""
import argparse
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Browser  # noqa: E402

failures = []
VERTEX_WORDS = 16  # 64 bytes a vertex
COLOUR_WORD = 6


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", flush=True)
    return condition


def page_url(args):
    return "file://" + os.path.abspath(args.page)


def check_no_errors(page, what):
    errors = page.Errors()
    check(not errors, f"{what}: the page reported errors: {errors}")


def live_colours(words):
    """Colour words of the quads the library painted visible."""
    colours = []
    for v in range(0, len(words), 4 * VERTEX_WORDS):
        colour = words[v + COLOUR_WORD]
        if colour >> 24:
            colours.append(colour)
    return colours


def mean_channel(colours, shift):
    return sum((c >> shift) & 255 for c in colours) / max(1, len(colours))


def case_loads(args, browser):
    page = browser.Open(page_url(args))
    page.Evaluate("new Promise((done) => setTimeout(done, 1500))")
    live = page.Evaluate("designerTest.Live()")
    check(live > 0, f"the first preset shows no live particles after 1.5 s ({live})")
    page.WaitFor("Number(document.getElementById('live').textContent) > 0", 30)
    shown = page.Evaluate("Number(document.getElementById('live').textContent)")
    check(shown > 0, f"the page shows a live count of {shown}")
    code = page.Evaluate("document.getElementById('engine-code').textContent")
    check("CreateBank_tm(surface1, 100 * 4, camera)" in code and "AddParticle_tm(surface1, " in code,
          "the engine code is missing the bank or the emission")
    names = page.Evaluate("designerTest.Presets()")
    check(names == ["Snowfall", "Fountain of sparks", "Smoke", "Fire", "Rain", "Magic dust", "Campfire", "Explosion",
                    "Fountain with spray and mist"], f"presets: {names}")
    layered = {"Campfire": ["Flame", "Smoke", "Sparks"], "Explosion": ["Flash", "Debris", "Smoke"],
               "Fountain with spray and mist": ["Jet", "Spray", "Mist"]}
    for i, name in enumerate(names):
        page.Evaluate(f"designerTest.SelectPreset({i})")
        try:  # a few frames (the machine may be slow)
            page.WaitFor("designerTest.LayerLive().every((n) => n > 0)", timeout_s=30)
        except Exception:
            pass
        live = page.Evaluate("designerTest.LayerLive()")
        check(live and all(n > 0 for n in live), f"{name}: live particles per layer {live}")
        effect = page.Evaluate("designerTest.Effect()")
        check(effect["name"] == name, f"{name}: the page runs {effect['name']}")
        layers = [layer["name"] for layer in effect["layers"]]
        check(layers == layered.get(name, [name]), f"{name}: layers {layers}")
        code = page.Evaluate("designerTest.EngineCode()")
        for k in range(1, len(layers) + 1):
            check(f"CreateBank_tm(surface{k}, " in code and f"Function EmitLayer{k}()" in code,
                  f"{name}: the engine code has no bank or emitter for layer {k}")
    if args.screenshot:  # the campfire, a preset of three layers
        page.Evaluate("designerTest.SelectPreset(6)")
        page.Evaluate("new Promise((done) => setTimeout(done, 1500))")
        page.Screenshot(args.screenshot)
    check_no_errors(page, "loading and running every preset")


def ulps_apart(a_bits, b_bits):
    def ordered(bits):
        return bits if bits < 0x80000000 else 0x80000000 - bits
    return abs(ordered(a_bits) - ordered(b_bits))


def compare_vertices(name, page_words, native_words):
    if not check(len(page_words) == len(native_words),
                 f"{name}: the page has {len(page_words)} vertex words, the native core {len(native_words)}"):
        return
    worst, bad = 0, []
    for i, (p, n) in enumerate(zip(page_words, native_words)):
        word = i % VERTEX_WORDS
        if word < 3:  # a position: within 2 float units in the last place
            apart = ulps_apart(p, n)
            worst = max(worst, apart)
            if apart > 2:
                bad.append((i // VERTEX_WORDS, word, p, n))
        elif p != n:  # colour and everything else exactly
            bad.append((i // VERTEX_WORDS, word, p, n))
    check(not bad, f"{name}: {len(bad)} vertex words differ, first (vertex, word, page, native): {bad[:5]}")
    print(f"  {name}: {len(page_words) // VERTEX_WORDS} vertices, positions at most {worst} ulp apart")


def replay_lines(calls):
    lines = []
    for call in calls:
        if call[0] == "reset":
            lines.append(f"reset {call[1]:x}")
        elif call[0] == "viewer":
            lines.append("viewer " + " ".join(f"{struct.unpack('<I', struct.pack('<f', v))[0]:x}" for v in call[1:]))
        elif call[0] == "emit":
            lines.append("emit " + " ".join(f"{w:x}" for w in call[1:]))
        else:
            lines.append("update")
    return lines


def case_matches_core(args, browser):
    """Each layer runs on a library of its own: its calls replayed natively give the same vertices."""
    page = browser.Open(page_url(args))
    names = page.Evaluate("designerTest.Presets()")
    updates = 200
    with tempfile.TemporaryDirectory(prefix="designer-replay-") as work:
        for i, name in enumerate(names):
            effect = page.Evaluate(f"Designer.kPresets[{i}]")
            run = page.Evaluate(f"designerTest.RunFixed({json.dumps(effect)}, {1000 + i}, {updates}, [3, 4.5, -11])")
            for k, layer in enumerate(run["layers"]):
                what = f"{name}, layer {k + 1}"
                emits = sum(1 for c in layer["calls"] if c[0] == "emit")
                check(emits > 0, f"{what}: no emissions")
                path = os.path.join(work, f"calls{i}_{k}.txt")
                with open(path, "w") as f:
                    f.write("\n".join(replay_lines(layer["calls"])) + "\n")
                result = subprocess.run([args.replay, path], capture_output=True, text=True)
                if not check(result.returncode == 0, f"{what}: the replay failed: {result.stderr}"):
                    continue
                out = result.stdout.split()
                check(out[:2] == ["live", str(layer["live"])],
                      f"{what}: live after {updates} updates: page {layer['live']}, native {out[:2]}")
                compare_vertices(what, layer["words"], [int(w, 16) for w in out[2:]])
    check_no_errors(page, "the fixed runs")


def set_field(page, element_id, value):
    """Types a value into a field as a user does: the input events while typing, the change on leaving."""
    page.Evaluate(f"""(() => {{
        const field = document.getElementById({json.dumps(element_id)});
        field.focus();
        field.value = {json.dumps(str(value))};
        field.dispatchEvent(new Event('input', {{bubbles: true}}));
        field.dispatchEvent(new Event('change', {{bubbles: true}}));
        field.blur();
    }})()""")


def case_controls(args, browser):
    page = browser.Open(page_url(args))
    page.Evaluate("designerTest.SelectPreset(1)")  # the fountain: green 150 to 230, life 45
    page.Evaluate("designerTest.Pause()")
    page.Evaluate("designerTest.Step(60)")
    before = live_colours(page.Evaluate("designerTest.VertexWords()"))
    hash_before = page.Evaluate("location.hash")
    code_before = page.Evaluate("designerTest.EngineCode()")
    check(len(before) > 20 and mean_channel(before, 8) > 60,
          f"the fountain has {len(before)} visible quads of mean green {mean_channel(before, 8):.0f}")

    # Green low and high to 0: the particles emitted after the change start with no green.
    set_field(page, "value-green-low", 0)
    set_field(page, "value-green-high", 0)
    page.Evaluate("new Promise((done) => setTimeout(done, 300))")
    page.Evaluate("designerTest.Step(50)")  # every particle from before has died (life 45)
    after = live_colours(page.Evaluate("designerTest.VertexWords()"))
    check(len(after) > 20 and mean_channel(after, 8) == 0,
          f"after green 0..0: {len(after)} visible quads of mean green {mean_channel(after, 8):.1f}")
    check(mean_channel(after, 16) > 200, "the red of the fountain changed with the green")
    effect = page.Evaluate("designerTest.Effect()")
    green = effect["layers"][0]["values"]["green"]
    check(green == [0, 0], f"the effect holds green {green}")
    check(page.Evaluate("location.hash") != hash_before, "the page's address did not follow the change")
    code = page.Evaluate("designerTest.EngineCode()")
    check(code != code_before and "255, 0, 60," in code, "the engine code did not take green 0")

    # Another layer's start and stop: a layer that starts after 30 updates and emits for 20 has no particle
    # before its start and none left 30 updates after its stop (its life is 10).
    set_field(page, "emit-delay", 30)
    set_field(page, "emit-stop-after", 20)
    set_field(page, "value-life-low", 10)
    set_field(page, "value-life-high", 10)
    page.Evaluate("document.getElementById('restart').click()")
    counts = [page.Evaluate("designerTest.Step(1)") for _ in range(90)]
    check(max(counts[:30]) == 0 and min(counts[31:50]) > 0 and max(counts[61:]) == 0,
          f"start after 30, emit for 20, life 10: live counts per update {counts}")
    code = page.Evaluate("designerTest.EngineCode()")
    check("If emitClock1 >= 30 And emitClock1 < 50" in code, "the engine code does not start and stop the layer")
    for field, value in (("emit-delay", 0), ("emit-stop-after", 0), ("value-life-low", 45), ("value-life-high", 45)):
        set_field(page, field, value)
    effect = page.Evaluate("designerTest.Effect()")

    # A link of the address opens the same effect in a new page (the address follows a moment after a change).
    page.WaitFor("location.hash === Designer.EffectToHash(designerTest.Effect())", 10)
    link = page.Evaluate("location.href")
    shared = browser.Open(link)
    check(shared.Evaluate("designerTest.Effect()") == effect, "the link does not hold the effect")

    # The quad count: the bank is made again with the new count.
    set_field(page, "bank-quads", 37)
    check(page.Evaluate("designerTest.VertexWords().length") == 37 * 4 * VERTEX_WORDS,
          "the bank did not take 37 quads")

    # Typed out of range: clamped and shown so, with a message.
    set_field(page, "value-red-high", 999)
    check(page.Evaluate("document.getElementById('value-red-high').value") == "255",
          "red 999 is not shown as 255")
    check(page.Evaluate("designerTest.Effect().layers[0].values.red[1]") == 255, "red 999 was not clamped to 255")
    check("clamped to 255" in page.Evaluate("document.getElementById('status').textContent"),
          "no message for the clamped value")
    set_field(page, "value-life-low", -5)
    check(page.Evaluate("designerTest.Effect().layers[0].values.life[0]") == 0, "life -5 was not clamped to 0")
    check_no_errors(page, "changing controls")
    check_no_errors(shared, "opening a link")


def load_file(page, path):
    set_files(page, "#load", [path])


def problem_text(page):
    return page.Evaluate("document.getElementById('problem').hidden ? '' : "
                         "document.getElementById('problem').textContent")


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


def case_bad_input(args, browser):
    page = browser.Open(page_url(args))
    page.Evaluate("designerTest.SelectPreset(3)")  # fire
    kept = page.Evaluate("designerTest.Effect()")
    layer = kept["layers"][0]

    def with_layer(**changes):
        return json.dumps(dict(kept, layers=[dict(layer, **changes)]))

    bad_files = {
        "not_json.json": "{ this is not json",
        "array.json": "[1, 2, 3]",
        "no_format.json": json.dumps({"layers": kept["layers"]}),
        "wrong_value.json": with_layer(values=dict(layer["values"], red="very")),
        "wrong_shape.json": with_layer(emitter=dict(layer["emitter"], shape="cone")),
        "no_layers.json": json.dumps(dict(kept, layers=[])),
        "nine_layers.json": json.dumps(dict(kept, layers=[layer] * 9)),
        "newer_version.json": json.dumps(dict(kept, version=3)),
        "picture_without_name.json": with_layer(look=dict(layer["look"], texture="file", file="")),
        "old_without_values.json": json.dumps({"format": kept["format"], "version": 1, "name": "x"}),
    }
    with tempfile.TemporaryDirectory(prefix="designer-files-") as folder:
        for name, text in bad_files.items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(text)
            load_file(page, path)
            message = problem_text(page)
            check(name in message and "kept" in message, f"{name}: refused without a clear message: {message!r}")
            check(page.Evaluate("designerTest.Effect()") == kept, f"{name}: the effect changed")
        check(page.Evaluate("designerTest.Live()") > 0, "the effect stopped running")

        # A link that is not an effect is refused the same way.
        page.Evaluate("location.hash = '#effect=bm90IGFuIGVmZmVjdA'")
        page.Evaluate("new Promise((done) => setTimeout(done, 300))")
        check(page.Evaluate("designerTest.Effect()") == kept, "a bad link changed the effect")
        check("link" in page.Evaluate("document.getElementById('problem').textContent"), "no message for a bad link")

    # A file of the first version (one layer, its fields at the top) opens as one layer named as the effect,
    # with an out-of-range value clamped.
    old_file = os.path.join(FIXTURES, "blue_fire_v1.json")
    load_file(page, old_file)
    loaded = page.Evaluate("designerTest.Effect()")
    check(loaded["version"] == 2 and [l["name"] for l in loaded["layers"]] == ["Blue fire"],
          f"the old file opened as version {loaded['version']} with layers {[l['name'] for l in loaded['layers']]}")
    values = loaded["layers"][0]["values"]
    check(values["blue"] == [250, 255] and values["alpha"] == [100, 255],
          f"the old file's blue {values['blue']} and alpha {values['alpha']} (400 clamped to 255)")
    check(problem_text(page) == "", "the old message stayed")
    check(page.Evaluate("document.getElementById('value-alpha-high').value") == "255",
          "the loaded effect is not shown in the fields")
    check(page.Evaluate("designerTest.Live()") > 0, "the old file's effect does not run")

    # A link of the first version opens the same way.
    with open(old_file) as f:
        old = json.load(f)
    link = base64.urlsafe_b64encode(json.dumps(old).encode()).decode().rstrip("=")
    linked = browser.Open(page_url(args) + "#effect=" + link)
    check(linked.Evaluate("designerTest.Effect()") == loaded, "a link of the first version opens another effect")
    check_no_errors(page, "loading files")
    check_no_errors(linked, "opening an old link")


def click(page, element_id):
    page.Evaluate(f"document.getElementById({json.dumps(element_id)}).click()")


def select_layer(page, index):
    page.Evaluate(f"""(() => {{
        const list = document.getElementById('layer-list');
        list.selectedIndex = {index};
        list.dispatchEvent(new Event('change', {{bubbles: true}}));
    }})()""")


def layer_names(page):
    return [layer["name"] for layer in page.Evaluate("designerTest.Effect()")["layers"]]


def case_layers(args, browser):
    page = browser.Open(page_url(args))
    page.Evaluate("designerTest.SelectPreset(6)")  # the campfire: flame, smoke, sparks
    page.Evaluate("designerTest.Pause()")
    page.Evaluate("designerTest.Step(30)")
    check(layer_names(page) == ["Flame", "Smoke", "Sparks"], f"the campfire's layers: {layer_names(page)}")

    # The selected layer's values are in the form, and a change there changes that layer only.
    select_layer(page, 1)
    check(page.Evaluate("document.getElementById('layer-name').value") == "Smoke", "the smoke is not selected")
    check(page.Evaluate("document.getElementById('value-red-low').value") == "70", "the form does not show the smoke")
    set_field(page, "value-green-low", 0)
    set_field(page, "value-green-high", 0)
    layers = page.Evaluate("designerTest.Effect()")["layers"]
    check(layers[1]["values"]["green"] == [0, 0] and layers[0]["values"]["green"] == [120, 170],
          f"green 0 reached the layers as {[l['values']['green'] for l in layers]}")
    page.Evaluate("designerTest.Step(1)")

    # Adding, duplicating and removing while it runs: the other layers keep their particles.
    live = page.Evaluate("designerTest.LayerLive()")
    click(page, "layer-add")
    check(layer_names(page) == ["Flame", "Smoke", "Layer 4", "Sparks"], f"after Add: {layer_names(page)}")
    after = page.Evaluate("designerTest.LayerLive()")
    check([after[0], after[1], after[3]] == live and after[2] == 0,
          f"adding a layer changed the others' particles: {live} before, {after} after")
    page.Evaluate("designerTest.Step(5)")
    check(page.Evaluate("designerTest.LayerLive()")[2] > 0, "the added layer does not run")
    click(page, "layer-duplicate")
    check(layer_names(page) == ["Flame", "Smoke", "Layer 4", "Layer 4 copy", "Sparks"], f"after Duplicate: {layer_names(page)}")
    click(page, "layer-remove")
    click(page, "layer-remove")
    check(layer_names(page) == ["Flame", "Smoke", "Sparks"], f"after Remove twice: {layer_names(page)}")
    check(len(page.Evaluate("designerTest.LayerLive()")) == 3, "a removed layer still runs")

    # Reordering: the sparks move up, and the exported program makes their mesh second.
    select_layer(page, 2)
    click(page, "layer-up")
    check(layer_names(page) == ["Flame", "Sparks", "Smoke"], f"after Up: {layer_names(page)}")
    check(page.Evaluate("designerTest.Selected()") == 1, "the moved layer is no longer selected")
    check("; Layer 2, Sparks:" in page.Evaluate("designerTest.EngineCode()"), "the export keeps the old order")

    # Hiding: the view leaves the layer out and the exported program hides its mesh; solo draws one layer.
    full = page.Evaluate("designerTest.Snapshot(320, 240)")
    select_layer(page, 2)
    click(page, "layer-hide")
    check(page.Evaluate("designerTest.Effect().layers[2].hidden"), "the smoke is not hidden")
    check("HideEntity mesh3" in page.Evaluate("designerTest.EngineCode()"), "the export shows the hidden layer")
    hidden = page.Evaluate("designerTest.Snapshot(320, 240)")
    check(hidden != full, "hiding the smoke did not change the view")
    check(hidden == page.Evaluate("designerTest.Snapshot(320, 240, -1)") and
          page.Evaluate("designerTest.LayerLive()")[2] > 0, "a hidden layer stopped running")
    click(page, "layer-hide")
    check(page.Evaluate("designerTest.Snapshot(320, 240)") == full, "showing the smoke again did not bring it back")
    select_layer(page, 0)
    click(page, "layer-solo")
    solo = page.Evaluate("designerTest.Snapshot(320, 240)")
    check(page.Evaluate("designerTest.Solo()") == 0 and solo == page.Evaluate("designerTest.Snapshot(320, 240, 0)")
          and solo != full, "solo does not draw the flame alone")
    check("HideEntity" not in page.Evaluate("designerTest.EngineCode()"), "solo reached the exported program")
    click(page, "layer-solo")
    check(page.Evaluate("designerTest.Solo()") == -1, "solo did not turn off")

    # At most eight layers, at least one.
    for _ in range(7):
        click(page, "layer-add")
    check(len(layer_names(page)) == 8 and page.Evaluate("document.getElementById('layer-add').disabled"),
          f"{len(layer_names(page))} layers, Add still enabled")
    for _ in range(9):
        click(page, "layer-remove")
    check(len(layer_names(page)) == 1 and page.Evaluate("document.getElementById('layer-remove').disabled"),
          f"{len(layer_names(page))} layers after removing every one")
    check(page.Evaluate("designerTest.Live()") >= 0 and page.Evaluate("designerTest.Step(3)") >= 0, "the effect stopped")
    check_no_errors(page, "changing the layers")


def set_files(page, selector, paths):
    """Chooses files in a file input and waits until the page has answered in its status or problem line."""
    page.Evaluate("document.getElementById('status').textContent = ''; document.getElementById('problem').hidden = true")
    page.SetFiles(selector, paths)
    page.WaitFor("document.getElementById('status').textContent || !document.getElementById('problem').hidden", 30)


def engine_texture(image, transparency):
    """The texels the engine makes of a picture (see the engine client's texture test): the next power of two
    on each side, nearest pixel, alpha from the picture's alpha channel or the mean of its colour, or black
    masked."""
    has_alpha = image.mode in ("RGBA", "LA") or "transparency" in image.info
    rgba = image.convert("RGBA")
    w, h = rgba.size
    tw, th = 1 << (w - 1).bit_length(), 1 << (h - 1).bit_length()
    words = []
    for y in range(th):
        for x in range(tw):
            r, g, b, a = rgba.getpixel((x * w // tw, y * h // th))
            if transparency == "black":
                a = 0 if (r, g, b) == (0, 0, 0) else 255
            elif not has_alpha:
                a = (r + g + b) // 3
            words.append((a << 24) | (r << 16) | (g << 8) | b)
    return [tw, th], words


def make_pictures(folder):
    from PIL import Image
    rgba = Image.new("RGBA", (20, 12))
    rgb = Image.new("RGB", (20, 12))
    for y in range(12):
        for x in range(20):
            rgba.putpixel((x, y), (255 - 12 * x, 20 * y, 90, 12 * x + y))
            rgb.putpixel((x, y), (0, 0, 0) if x < 5 else (12 * x, 20 * y, 200 if x % 2 else 60))
    paths = {"glow.png": rgba, "embers.bmp": rgb, "embers.jpg": rgb}
    for name, image in paths.items():
        image.save(os.path.join(folder, name), quality=95)
    Image.new("RGB", (2049, 1)).save(os.path.join(folder, "too_wide.png"))
    with open(os.path.join(folder, "notes.png"), "w") as f:
        f.write("not a picture at all\n")
    with open(os.path.join(folder, "glow.png"), "rb") as f:
        damaged = f.read()[:60]
    with open(os.path.join(folder, "damaged.png"), "wb") as f:
        f.write(damaged)
    open(os.path.join(folder, "empty.bmp"), "wb").close()
    return {name: os.path.join(folder, name) for name in os.listdir(folder)}


def case_textures(args, browser):
    from PIL import Image
    page = browser.Open(page_url(args))
    page.Evaluate("designerTest.SelectPreset(1)")
    page.Evaluate("designerTest.Pause()")
    with tempfile.TemporaryDirectory(prefix="designer-pictures-") as folder:
        paths = make_pictures(folder)
        # Each picture as the engine loads it: PNG with its alpha; BMP and JPEG with black as transparent.
        for name, transparency, flags in (("glow.png", "alpha", "1 + 2"), ("embers.bmp", "black", "1 + 4"),
                                          ("embers.jpg", "black", "1 + 4")):
            set_files(page, "#look-picture", [paths[name]])
            look = page.Evaluate("designerTest.Effect().layers[0].look")
            check(look["texture"] == "file" and look["file"] == name and look["transparency"] == transparency,
                  f"{name}: the layer's look is {look}")
            check(problem_text(page) == "", f"{name}: refused: {problem_text(page)}")
            check("drawn at 32 x 16" in page.Evaluate("document.getElementById('status').textContent"),
                  f"{name}: the page does not say the size it draws")
            texture = page.Evaluate("designerTest.TextureWords(0)")
            side, words = engine_texture(Image.open(paths[name]), transparency)
            check(texture["side"] == side, f"{name}: drawn at {texture['side']}, the engine's {side}")
            if not name.endswith(".jpg"):  # another decoder may round a JPEG's pixels otherwise
                check(texture["words"] == words, f"{name}: the texels differ from the picture's")
            check(f'LoadTexture("{name}", {flags})' in page.Evaluate("designerTest.EngineCode()"),
                  f"{name}: the engine code does not load it with the flags {flags}")

        # The other choice of transparency: the picture's brightness as its alpha.
        page.Evaluate("""(() => { const s = document.getElementById('look-transparency'); s.value = 'alpha';
                          s.dispatchEvent(new Event('change')); })()""")
        texture = page.Evaluate("designerTest.TextureWords(0)")
        side, words = engine_texture(Image.open(paths["embers.bmp"]), "alpha")
        check(page.Evaluate("designerTest.Effect().layers[0].look.file") == "embers.jpg", "the file changed")
        check('LoadTexture("embers.jpg", 1 + 2)' in page.Evaluate("designerTest.EngineCode()"),
              "the engine code does not follow the transparency")
        check(all((t >> 24) == ((t >> 16 & 255) + (t >> 8 & 255) + (t & 255)) // 3 for t in texture["words"]),
              "with the alpha flag a JPEG's alpha is not the mean of its colour")

        # The name is editable; the picture stays with the layer.
        set_field(page, "look-file", 'textures/ember"s.jpg')
        check('LoadTexture("textures/embers.jpg", 1 + 2)' in page.Evaluate("designerTest.EngineCode()"),
              "the edited name does not reach the engine code")
        check(page.Evaluate("designerTest.TextureWords(0)") == texture, "renaming lost the picture")

        # Bad pictures are refused with a message naming them; the effect goes on unchanged.
        kept = page.Evaluate("designerTest.Effect()")
        for name, why in (("notes.png", "not a picture"), ("damaged.png", "damaged"), ("too_wide.png", "2049 x 1"),
                          ("empty.bmp", "empty")):
            set_files(page, "#look-picture", [paths[name]])
            message = problem_text(page)
            check(name in message and why in message and "keeps its texture" in message,
                  f"{name}: refused without a clear message: {message!r}")
            check(page.Evaluate("designerTest.Effect()") == kept, f"{name}: the effect changed")
        check(page.Evaluate("designerTest.Step(2)") > 0, "the effect stopped after a bad picture")

        # A link does not carry the picture: the page says so and draws the soft dot until it is opened.
        page.WaitFor("location.hash === Designer.EffectToHash(designerTest.Effect())", 10)
        link = page.Evaluate("location.href")
        linked = browser.Open(link)
        notice = linked.Evaluate("document.getElementById('picture-notice').hidden ? '' : "
                                 "document.getElementById('picture-notice').textContent")
        check("textures/embers.jpg" in notice and "soft dot" in notice, f"the link's missing picture: {notice!r}")
        check(linked.Evaluate("designerTest.Effect()") == kept, "the link lost the picture's name")
        check(linked.Evaluate("designerTest.TextureWords(0).side") == [32, 32], "the link's layer is not drawn with a dot")
        set_files(linked, "#look-picture", [paths["embers.jpg"]])
        check(linked.Evaluate("document.getElementById('picture-notice').hidden"), "the notice stayed")
        check_no_errors(linked, "a link with a picture")

    # A built-in texture saved as a file: a PNG of the same texels, white with alpha.
    page.Evaluate("""(() => { const s = document.getElementById('look-texture'); s.value = 'spark';
                      s.dispatchEvent(new Event('change')); })()""")
    png = base64.b64decode(page.Evaluate("designerTest.BuiltInPng('spark')"))
    import io
    saved = Image.open(io.BytesIO(png))
    side, words = engine_texture(saved, "alpha")
    texture = page.Evaluate("designerTest.TextureWords(0)")
    check(saved.format == "PNG" and saved.mode == "RGBA" and texture["side"] == side == [32, 32] and
          words == texture["words"], "the saved spark is not the page's spark")
    check_no_errors(page, "opening pictures")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=["loads", "matches_core", "controls", "bad_input", "layers", "textures"])
    parser.add_argument("--page", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--screenshot", help="with loads: a picture of the page")
    parser.add_argument("--browser", choices=["chromium", "firefox"], default="chromium")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page at {args.page}")
        return 1
    with Browser(kind=args.browser) as browser:
        print(f"  {browser.version}", flush=True)
        {"loads": case_loads, "matches_core": case_matches_core, "controls": case_controls,
         "bad_input": case_bad_input, "layers": case_layers, "textures": case_textures}[args.case](args, browser)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
