#!/usr/bin/env python3
"""The particle designer in a real browser: headless Chromium opens the page from the file system.

    page_test.py --page build/designer/index.html --replay designer_replay CASE [--screenshot PNG]
    loads         the page and every preset run with no console error, drawing and exporting
    matches_core  with a fixed seed, the vertices after K updates equal the native core's for the same calls
    controls      a changed control changes the running effect; a typed value out of range is clamped
    bad_input     a file or link that is not an effect is refused with a message and the effect kept
Exit code 0 when every check passes.
"""
import argparse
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
    shown = page.Evaluate("Number(document.getElementById('live').textContent)")
    check(shown > 0, f"the page shows a live count of {shown}")
    code = page.Evaluate("document.getElementById('engine-code').textContent")
    check("CreateBank_tm(surface, QUADS * 4, camera)" in code and "AddParticle_tm(surface, " in code,
          "the engine code is missing the bank or the emission")
    names = page.Evaluate("designerTest.Presets()")
    check(names == ["Snowfall", "Fountain of sparks", "Smoke", "Fire", "Rain", "Magic dust"], f"presets: {names}")
    for i, name in enumerate(names):
        page.Evaluate(f"designerTest.SelectPreset({i})")
        page.Evaluate("new Promise((done) => setTimeout(done, 700))")
        live = page.Evaluate("designerTest.Live()")
        check(live > 0, f"{name}: no live particles")
        effect = page.Evaluate("designerTest.Effect()")
        check(effect["name"] == name, f"{name}: the page runs {effect['name']}")
    if args.screenshot:
        page.Evaluate("designerTest.SelectPreset(1)")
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


def case_matches_core(args, browser):
    page = browser.Open(page_url(args))
    names = page.Evaluate("designerTest.Presets()")
    updates = 200
    with tempfile.TemporaryDirectory(prefix="designer-replay-") as work:
        for i, name in enumerate(names):
            effect = page.Evaluate(f"Designer.kPresets[{i}]")
            run = page.Evaluate(f"designerTest.RunFixed({json.dumps(effect)}, {1000 + i}, {updates}, [3, 4.5, -11])")
            calls = run["calls"]
            emits = sum(1 for c in calls if c[0] == "emit")
            check(emits > 0 and run["live"] > 0, f"{name}: {emits} emissions, {run['live']} live")
            lines = []
            for call in calls:
                if call[0] == "reset":
                    lines.append(f"reset {call[1]:x}")
                elif call[0] == "viewer":
                    lines.append("viewer " + " ".join(f"{struct.unpack('<I', struct.pack('<f', v))[0]:x}"
                                                      for v in call[1:]))
                elif call[0] == "emit":
                    lines.append("emit " + " ".join(f"{w:x}" for w in call[1:]))
                else:
                    lines.append("update")
            path = os.path.join(work, f"calls{i}.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            result = subprocess.run([args.replay, path], capture_output=True, text=True)
            if not check(result.returncode == 0, f"{name}: the replay failed: {result.stderr}"):
                continue
            out = result.stdout.split()
            check(out[:2] == ["live", str(run["live"])],
                  f"{name}: live after {updates} updates: page {run['live']}, native {out[:2]}")
            compare_vertices(name, run["words"], [int(w, 16) for w in out[2:]])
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
    check(effect["values"]["green"] == [0, 0], f"the effect holds green {effect['values']['green']}")
    check(page.Evaluate("location.hash") != hash_before, "the page's address did not follow the change")
    code = page.Evaluate("designerTest.EngineCode()")
    check(code != code_before and "255, 0, 60," in code, "the engine code did not take green 0")

    # A link of the address opens the same effect in a new page.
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
    check(page.Evaluate("designerTest.Effect().values.red[1]") == 255, "red 999 was not clamped to 255")
    check("clamped to 255" in page.Evaluate("document.getElementById('status').textContent"),
          "no message for the clamped value")
    set_field(page, "value-life-low", -5)
    check(page.Evaluate("designerTest.Effect().values.life[0]") == 0, "life -5 was not clamped to 0")
    check_no_errors(page, "changing controls")
    check_no_errors(shared, "opening a link")


def load_file(page, path):
    document = page.Send("DOM.getDocument")["root"]["nodeId"]
    node = page.Send("DOM.querySelector", {"nodeId": document, "selector": "#load"})["nodeId"]
    page.Send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})
    page.Evaluate("new Promise((done) => setTimeout(done, 500))")


def case_bad_input(args, browser):
    page = browser.Open(page_url(args))
    page.Evaluate("designerTest.SelectPreset(3)")  # fire
    kept = page.Evaluate("designerTest.Effect()")
    good = dict(kept, name="Blue fire")
    good["values"] = dict(kept["values"], blue=[250, 255])
    bad_files = {
        "not_json.json": "{ this is not json",
        "array.json": "[1, 2, 3]",
        "no_format.json": json.dumps({"values": kept["values"]}),
        "wrong_value.json": json.dumps(dict(kept, values=dict(kept["values"], red="very"))),
        "wrong_shape.json": json.dumps(dict(kept, emitter=dict(kept["emitter"], shape="cone"))),
    }
    with tempfile.TemporaryDirectory(prefix="designer-files-") as folder:
        for name, text in bad_files.items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(text)
            load_file(page, path)
            message = page.Evaluate("document.getElementById('problem').hidden ? '' : "
                                    "document.getElementById('problem').textContent")
            check(name in message and "kept" in message, f"{name}: refused without a clear message: {message!r}")
            check(page.Evaluate("designerTest.Effect()") == kept, f"{name}: the effect changed")
        check(page.Evaluate("designerTest.Live()") > 0, "the effect stopped running")

        # A link that is not an effect is refused the same way.
        page.Evaluate("location.hash = '#effect=bm90IGFuIGVmZmVjdA'")
        page.Evaluate("new Promise((done) => setTimeout(done, 300))")
        check(page.Evaluate("designerTest.Effect()") == kept, "a bad link changed the effect")
        check("link" in page.Evaluate("document.getElementById('problem').textContent"), "no message for a bad link")

        # An effect loads, with an out-of-range value clamped.
        good["values"]["alpha"] = [100, 400]
        path = os.path.join(folder, "blue_fire.json")
        with open(path, "w") as f:
            json.dump(good, f)
        load_file(page, path)
        loaded = page.Evaluate("designerTest.Effect()")
        check(loaded["name"] == "Blue fire" and loaded["values"]["blue"] == [250, 255], "a good effect did not load")
        check(loaded["values"]["alpha"] == [100, 255], f"alpha 400 loaded as {loaded['values']['alpha']}")
        check(page.Evaluate("document.getElementById('problem').hidden"), "the old message stayed")
        check(page.Evaluate("document.getElementById('value-alpha-high').value") == "255",
              "the loaded effect is not shown in the fields")
    check_no_errors(page, "loading files")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=["loads", "matches_core", "controls", "bad_input"])
    parser.add_argument("--page", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--screenshot", help="with loads: a picture of the page")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page at {args.page}")
        return 1
    with Browser() as browser:
        {"loads": case_loads, "matches_core": case_matches_core, "controls": case_controls,
         "bad_input": case_bad_input}[args.case](args, browser)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
