#!/usr/bin/env python3
"""The real engine as a test client: programs compiled by the engine's own compiler load packvfs.dll and
sparkbank.dll as user libraries and run under Wine; this driver prepares their folders, runs them, presses
keys on the test's X display and checks what they wrote and drew.

    engine_client.py [options] programs   copy the kit, compile the examples and the test programs
    engine_client.py [options] packs      packs made by the tool and by a program, read, unmounted, missing
    engine_client.py [options] files      every file the engine reads, from packs and from loose files alike
    engine_client.py [options] report     the load report of a game-like program, loose and packed
    engine_client.py [options] particles  particles drawn by the engine, frame by frame
    engine_client.py [options] designer   the particle designer's exported code of every preset and of own pictures

Exit code 0 when every check passes. Screenshots go to <work>/screenshots (the guide's pictures come from there).
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import time

from PIL import Image, ImageGrab

COMPILE_TIMEOUT_S = 300
RUN_TIMEOUT_S = 300
PACK_NOT_MOUNTED = 16777215

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", flush=True)
    return condition


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Client:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        self.kit = os.path.join(self.work, "kit")
        self.programs = os.path.join(self.work, "programs")
        self.screenshots = os.path.join(self.work, "screenshots")
        os.makedirs(self.screenshots, exist_ok=True)

    # --- Wine ---------------------------------------------------------------------------------------------
    def wine(self, program, arguments, cwd, timeout_s=RUN_TIMEOUT_S, three_d=False, background=False):
        env = dict(os.environ, blitzpath=windows_path(self.kit), WINE_RUN_TIMEOUT=str(timeout_s))
        if three_d:
            env["FROSTVALE_WINE_3D"] = "1"
        command = [self.args.runner, program] + arguments
        if background:
            return subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True, errors="replace")
        started = time.monotonic()
        result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, errors="replace")
        print(f"  {os.path.basename(program)} {' '.join(arguments)}: exit {result.returncode}, "
              f"{time.monotonic() - started:.1f} s", flush=True)
        return result

    def compiler(self, arguments, cwd, **kwargs):
        return self.wine(os.path.join(self.kit, "bin", "blitzcc.exe"), arguments, cwd, **kwargs)

    def display(self):
        result = subprocess.run([self.args.runner, "--display"], capture_output=True, text=True)
        return result.stdout.strip()

    def pack_tool(self, arguments, cwd):
        return self.wine(os.path.join(self.args.bin, "packvfs.exe"), arguments, cwd, timeout_s=120)

    def program(self, name):
        return os.path.join(self.programs, name + ".exe")

    def folder_for(self, name, dlls=("packvfs.dll", "sparkbank.dll")):
        """A fresh folder holding the two user libraries, where a program runs."""
        folder = os.path.join(self.work, "runs", name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for dll in dlls:
            shutil.copy(os.path.join(self.args.bin, dll), folder)
        return folder


# --- X display ----------------------------------------------------------------------------------------------
class Screen:
    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True).stdout

    def window(self, title):
        """The outer rectangle (x, y, width, height) of the top-level window with this title, or None."""
        ids = self.xdotool("search", "--name", f"^{title}$").split()
        if not ids:
            return None
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", ids[0]).split())
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def grab(self, rect):
        x, y, w, h = rect
        return ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=self.display).convert("RGB")

    def hold_key(self, rect, key):
        """Holds a key for half a second: the pack library polls the key state, and a bare press and release
        can fall between two polls. The pointer goes over the window first, which then gets the keyboard."""
        x, y, w, h = rect
        self.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        self.xdotool("keydown", key)
        time.sleep(0.5)
        self.xdotool("keyup", key)


def wait_for_window(screen, title, process, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline and process.poll() is None:
        rect = screen.window(title)
        if rect:
            return rect
        time.sleep(0.2)
    return None


def centred(rect, width, height):
    """Where the pack library puts a picture: centred on the window's outer rectangle."""
    return ((rect[2] - width) // 2, (rect[3] - height) // 2)


def bluish(p):
    return p[2] > 110 and p[2] > p[0] + 60


def light_grey(p):
    return min(p) > 150 and max(p) - min(p) < 30


def shows_progress(image, rect):
    ox, oy = centred(rect, 300, 47)
    # Blue title band (rows 1 to 13), silver band (14 to 25), grey groove frame (row 28), right of any text.
    return (bluish(image.getpixel((ox + 292, oy + 7))) and light_grey(image.getpixel((ox + 292, oy + 20)))
            and image.getpixel((ox + 150, oy + 28))[0] < 170)


def shows_error(image, rect):
    ox, oy = centred(rect, 300, 100)
    band = bluish(image.getpixel((ox + 292, oy + 6)))
    face = light_grey(image.getpixel((ox + 292, oy + 80)))
    red = any(p[0] > 150 and p[1] < 90 and p[2] < 90
              for p in image.crop((ox + 10, oy + 30, ox + 70, oy + 90)).getdata())
    return band and face and red


# --- programs -------------------------------------------------------------------------------------------------
def run_programs(client):
    """Copies the kit with our declarations, then compiles every example and test program."""
    shutil.rmtree(client.kit, ignore_errors=True)
    shutil.copytree(client.args.kit, client.kit)
    for root, dirs, files in os.walk(client.kit):
        for name in dirs + files:
            os.chmod(os.path.join(root, name), 0o755)
    for decls in ("packvfs.decls", "sparkbank.decls"):
        shutil.copy(os.path.join(client.args.source, "packaging", decls), os.path.join(client.kit, "userlibs"))
    shutil.rmtree(client.programs, ignore_errors=True)
    os.makedirs(client.programs)

    sources = [os.path.join(client.args.source, "examples", f)
               for f in sorted(os.listdir(os.path.join(client.args.source, "examples"))) if f.endswith(".bb")]
    sources += [os.path.join(client.args.source, "tests", "engine_client", f)
                for f in ("pack_reads.bb", "particle_frames.bb", "pack_files.bb", "pack_game.bb", "pack_saves.bb")]
    check(len(sources) >= 5, f"expected the examples and test programs, found {sources}")
    for source in sources:
        name = os.path.splitext(os.path.basename(source))[0]
        copy = os.path.join(client.programs, name + ".bb")
        shutil.copy(source, copy)
        result = client.compiler(["-o", windows_path(client.program(name)), windows_path(copy)], client.programs,
                                 timeout_s=COMPILE_TIMEOUT_S)
        check(result.returncode == 0 and os.path.isfile(client.program(name)),
              f"{name}.bb does not compile:\n{result.stdout}")

    # The compiler must have read the declarations: it refuses a call with a missing argument, at its line.
    wrong = os.path.join(client.programs, "wrong_call.bb")
    shutil.copy(os.path.join(client.args.source, "tests", "engine_client", "wrong_call.bb"), wrong)
    result = client.compiler(["-o", windows_path(client.program("wrong_call")), windows_path(wrong)],
                             client.programs, timeout_s=COMPILE_TIMEOUT_S)
    check(result.returncode != 0, "a call without its argument compiled")
    check('wrong_call.bb":5:' in result.stdout and "Not enough parameters" in result.stdout,
          f"the compiler did not refuse the wrong call at line 5 for its parameters:\n{result.stdout}")
    check(not os.path.exists(client.program("wrong_call")), "the refused program was written anyway")


# --- packs ------------------------------------------------------------------------------------------------------
def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def make_pack_sources(root):
    """Two folders to pack, and what the engine must read from them. Names are mixed case on disk: the packs
    hold them lower-cased and the engine asks in any case."""
    rng = random.Random(20)
    prose = "".join(f"The frost settles over the valley, line {i}.\r\n" for i in range(700)).encode()
    files = {
        "data/prose.txt": prose,  # compressed
        "data/noise.bin": bytes(rng.randrange(256) for _ in range(6000)),  # stored
        "data/Sub/Pic.BMP": b"BM" + bytes(rng.randrange(4) for _ in range(4000)),
        "data/only_first.txt": b"packed only_first\r\n",
        "extra/second.txt": b"from the second pack\r\n",
    }
    for name, data in files.items():
        write(os.path.join(root, name), data)
    return files


def check_pack_reads(client, folder, files, how):
    log_path = os.path.join(folder, "pack_reads.log")
    if not check(os.path.isfile(log_path), f"{how}: pack_reads wrote no log"):
        return
    log = read(log_path).decode(errors="replace").split()
    text = " ".join(log)
    print(f"  log: {text}")
    check("mount first 0" in text and "mount second 1" in text and "unmount first 0" in text,
          f"{how}: mount results: {text}")
    check(text.endswith("done"), f"{how}: the program did not finish: {text}")
    real_only_first = read(os.path.join(folder, "data", "only_first.txt"))
    expected = {
        ("before", 0): files["data/prose.txt"],
        ("before", 1): files["data/noise.bin"],  # asked for with a longer path that ends with the name
        ("before", 2): files["data/Sub/Pic.BMP"],  # asked for in another letter case
        ("before", 3): files["data/only_first.txt"],  # the pack wins over the real file of that name
        ("before", 4): read(os.path.join(folder, "real.txt")),  # no entry matches: the real file
        ("after", 0): files["extra/second.txt"],  # the other pack stays served after the first is unmounted
        ("after", 1): real_only_first,  # the unmounted pack's name reaches the real file again
        ("after", 2): None,  # and a name only that pack had is not found
    }
    lines = read(log_path).decode(errors="replace").splitlines()
    for (list_name, n), data in expected.items():
        line = next((l.split() for l in lines if l.startswith(f"{list_name} {n} ")), None)
        if not check(line is not None, f"{how}: no result for {list_name} {n}"):
            continue
        copy = os.path.join(folder, "out", f"{list_name}{n}.bin")
        if data is None:
            check(line[2] == "-1", f"{how}: {list_name} {n} should not open, read {line[2]} bytes")
            continue
        check(line[2] == str(len(data)), f"{how}: {list_name} {n}: read {line[2]} bytes, expected {len(data)}")
        check(os.path.isfile(copy) and read(copy) == data, f"{how}: {list_name} {n}: the bytes differ")


def make_packs(client, sources):
    """first.pak and second.pak, made by the pack tool from the two folders."""
    folder = os.path.join(client.work, "runs", "packs")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for pack, tree in (("first.pak", "data"), ("second.pak", "extra")):
        result = client.pack_tool(["create", pack, windows_path(os.path.join(sources, tree))], folder)
        check(result.returncode == 0, f"the pack tool failed on {tree}: {result.stdout}")
    return folder


def prepare_pack_reads(client, name, packs):
    folder = client.folder_for(name)
    os.makedirs(os.path.join(folder, "out"))
    for pack in ("first.pak", "second.pak"):
        shutil.copy(os.path.join(packs, pack), folder)
    # A real file under a packed name, older than the pack (so served from the pack while it is mounted; a loose
    # file written after its pack would win), and one no pack holds.
    older = os.path.join(folder, "data", "only_first.txt")
    write(older, b"REAL only_first on disk\r\n")
    packed_at = os.path.getmtime(os.path.join(folder, "first.pak"))
    os.utime(older, (packed_at - 60, packed_at - 60))
    write(os.path.join(folder, "real.txt"), b"a real file\r\n")
    write(os.path.join(folder, "before.txt"),
          b"data\\prose.txt\r\nZ:\\nowhere\\data\\noise.bin\r\nDATA\\SUB\\pic.bmp\r\ndata\\only_first.txt\r\n"
          b"real.txt\r\n")
    write(os.path.join(folder, "after.txt"), b"extra\\second.txt\r\ndata\\only_first.txt\r\ndata\\prose.txt\r\n")
    return folder


def pack_folder_with_progress(client, screen):
    """PACK_CreatePackFile from a program, with its progress display on the program's window."""
    folder = client.folder_for("pack_folder", dlls=("packvfs.dll",))
    rng = random.Random(4)
    words = ["frost", "valley", "pine", "aurora", "lake", "snow", "lantern", "ridge", "ice", "spark"]
    write(os.path.join(folder, "data", "levels", "valley.txt"),
          " ".join(rng.choice(words) for _ in range(150000)).encode())
    write(os.path.join(folder, "data", "greeting.txt"), b"Welcome to the valley.\r\nThe lake is frozen.\r\n")
    write(os.path.join(folder, "data", "scores.bin"), struct.pack("<11i", 10, *range(100, 1100, 100)))
    shutil.copy(client.program("pack_folder"), folder)

    process = client.wine(os.path.join(folder, "pack_folder.exe"), ["data", "data.pak"], folder, background=True)
    rect = wait_for_window(screen, "Packing", process, 120)
    seen = None
    while rect and process.poll() is None:
        image = screen.grab(rect)
        if shows_progress(image, rect):
            seen = seen or []
            seen.append(image)
        time.sleep(0.1)
    output = process.communicate(timeout=RUN_TIMEOUT_S)[0]
    check(rect is not None, f"pack_folder showed no window: {output}")
    check(process.returncode == 0, f"pack_folder ended with {process.returncode}: {output}")
    if check(seen, "no progress display was seen on the engine's window"):
        seen[len(seen) // 2].save(os.path.join(client.screenshots, "pack-progress.png"))

    # The tool reads the pack: it verifies, and it lists exactly the folder's files.
    check(client.pack_tool(["verify", "data.pak"], folder).returncode == 0, "the tool does not verify data.pak")
    listing = client.pack_tool(["list", "data.pak"], folder).stdout.replace("\r", "").splitlines()
    listed = {}
    for line in listing:
        parts = line.split()
        if len(parts) == 3 and parts[0].isdigit():
            listed[parts[2]] = int(parts[1])
    on_disk = {}
    for root, _, names in os.walk(os.path.join(folder, "data")):
        for name in names:
            path = os.path.join(root, name)
            on_disk[os.path.relpath(path, folder).replace("/", "\\").lower()] = os.path.getsize(path)
    check(listed == on_disk, f"the pack lists {listed}, the folder holds {on_disk}")
    return folder


def mount_pack_example(client, screen, pack_folder):
    # With the pack: the example reads a text file and a binary file from it, then unmounts it.
    folder = client.folder_for("mount_pack", dlls=("packvfs.dll",))
    shutil.copy(client.program("mount_pack"), folder)
    shutil.copy(os.path.join(pack_folder, "data.pak"), folder)
    result = client.wine(os.path.join(folder, "mount_pack.exe"), [], folder)
    log = read(os.path.join(folder, "mount_pack.log")).decode(errors="replace").replace("\r", "")
    check(result.returncode == 0, f"mount_pack ended with {result.returncode}")
    check(log == "mount 0\ngreeting Welcome to the valley.\ngreeting The lake is frozen.\n"
                 "scores 10 last 1000\nafter unmount 0\nended by itself\n", f"mount_pack wrote:\n{log}")

    # Without it: the error picture on the window, a wait that other keys do not end, and the window closes
    # once Return is pressed.
    folder = client.folder_for("missing_pack", dlls=("packvfs.dll",))
    shutil.copy(client.program("mount_pack"), folder)
    process = client.wine(os.path.join(folder, "mount_pack.exe"), [], folder, background=True)
    rect = wait_for_window(screen, "Mounting", process, 120)
    shown = None
    deadline = time.monotonic() + 120
    while rect and process.poll() is None and time.monotonic() < deadline:
        image = screen.grab(rect)
        if shows_error(image, rect):
            shown = image
            break
        time.sleep(0.2)
    if check(shown is not None, "no error picture on the engine's window for a missing pack"):
        shown.save(os.path.join(client.screenshots, "missing-pack-error.png"))
        screen.hold_key(rect, "space")
        time.sleep(2)
        check(process.poll() is None and shows_error(screen.grab(rect), rect),
              "the error display did not keep waiting when Space was pressed")
        screen.hold_key(rect, "Return")
    try:
        output = process.communicate(timeout=60)[0]
    except subprocess.TimeoutExpired:
        process.kill()
        output = process.communicate()[0]
        check(False, "the engine did not close after Return ended the error display")
    log = read(os.path.join(folder, "mount_pack.log")).decode(errors="replace").replace("\r", "")
    check(log.startswith(f"mount {PACK_NOT_MOUNTED}\n"), f"the failed mount wrote:\n{log}")
    check("ended by itself" not in log, "the program ran its loop to the end: the engine's window did not close")
    check(process.returncode == 0, f"mount_pack ended with {process.returncode}: {output}")


def run_packs(client):
    screen = Screen(client.display())
    sources = os.path.join(client.work, "runs", "pack_sources")
    shutil.rmtree(sources, ignore_errors=True)
    files = make_pack_sources(sources)
    packs = make_packs(client, sources)

    # A compiled program: the engine's runtime lies in the executable, the user libraries beside it.
    folder = prepare_pack_reads(client, "pack_reads_exe", packs)
    shutil.copy(client.program("pack_reads"), folder)
    client.wine(os.path.join(folder, "pack_reads.exe"), [], folder)
    check_pack_reads(client, folder, files, "compiled program")

    # Compiled and run by the compiler: the runtime is the module runtime.dll of the compiler's process.
    folder = prepare_pack_reads(client, "pack_reads_module", packs)
    shutil.copy(os.path.join(client.programs, "pack_reads.bb"), folder)
    client.compiler([windows_path(os.path.join(folder, "pack_reads.bb"))], folder, timeout_s=COMPILE_TIMEOUT_S)
    check_pack_reads(client, folder, files, "program run by the compiler")

    pack_folder = pack_folder_with_progress(client, screen)
    mount_pack_example(client, screen, pack_folder)


# --- particles --------------------------------------------------------------------------------------------------
def lit_blobs(image):
    """Connected areas of pixels brighter than the black background: (pixel list) each."""
    w, h = image.size
    pixels = image.load()
    seen = set()
    blobs = []
    for y in range(h):
        for x in range(w):
            if (x, y) in seen or max(pixels[x, y]) <= 24:
                continue
            blob, todo = [], [(x, y)]
            seen.add((x, y))
            while todo:
                px, py = todo.pop()
                blob.append((px, py))
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if 0 <= nx < w and 0 <= ny < h and (nx, ny) not in seen and max(pixels[nx, ny]) > 24:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            blobs.append(blob)
    return blobs


def check_frame(image, name, expected):
    """Every expected particle is one lit quad at its projected place, of its size and colour; nothing else
    is lit."""
    blobs = lit_blobs(image)
    check(len(blobs) == len(expected), f"{name}: {len(blobs)} lit areas, expected {len(expected)} particles")
    for x, y, side, red, green, blue, alpha in expected:
        near = [b for b in blobs if abs(sum(p[0] for p in b) / len(b) + 0.5 - x) < 2.5
                and abs(sum(p[1] for p in b) / len(b) + 0.5 - y) < 2.5]
        if not check(len(near) == 1, f"{name}: no single quad at ({x:.1f}, {y:.1f})"):
            continue
        blob = near[0]
        check(0.7 * side * side < len(blob) < 1.3 * side * side,
              f"{name}: the quad at ({x:.1f}, {y:.1f}) covers {len(blob)} pixels, expected about {side * side:.0f}")
        centre = image.getpixel((int(x), int(y)))
        want = tuple(c * alpha / 255 for c in (red, green, blue))
        check(all(abs(c - w) <= 12 for c, w in zip(centre, want)),
              f"{name}: the quad at ({x:.1f}, {y:.1f}) is {centre}, expected {tuple(round(c) for c in want)}")


def run_particles(client):
    folder = client.folder_for("particle_frames", dlls=("sparkbank.dll",))
    shutil.copy(client.program("particle_frames"), folder)
    result = client.wine(os.path.join(folder, "particle_frames.exe"), [], folder, three_d=True)
    check(result.returncode == 0, f"particle_frames ended with {result.returncode}")
    log_path = os.path.join(folder, "particle_frames.log")
    lines = read(log_path).decode(errors="replace").splitlines() if os.path.isfile(log_path) else []
    check(lines and lines[-1] == "done", "particle_frames did not finish:\n" + "\n".join(lines))

    # Live counts: yellow (life 2) dies in update 3, blue (alpha falling by 60) in update 5; two more join in
    # update 6; after DeleteBank_tm the library holds no particle.
    updates = {int(l.split()[1]): int(l.split()[2]) for l in lines if l.startswith("update ")}
    check(updates == {1: 4, 2: 4, 3: 3, 4: 3, 5: 2, 6: 4, 7: 0, 8: 0}, f"live counts per update: {updates}")

    frames, current = {}, None
    for line in lines:
        words = line.split()
        if words[0] == "frame":
            current = frames.setdefault(words[1], [])
        elif words[0] == "particle":
            current.append(tuple(float(v) for v in words[1:]))
    check(sorted(frames) == ["frame1", "frame3", "frame5", "frame6", "frame7"], f"frames logged: {sorted(frames)}")
    images = {}
    for name, expected in frames.items():
        path = os.path.join(folder, name + ".bmp")
        if check(os.path.isfile(path), f"{name}.bmp was not saved"):
            images[name] = Image.open(path).convert("RGB")
            check_frame(images[name], name, expected)
    # Without its bank the surface keeps its last quads, however often the library updates.
    if "frame6" in images and "frame7" in images:
        check(list(images["frame6"].getdata()) == list(images["frame7"].getdata()),
              "the surface changed after DeleteBank_tm")

    # The guide's particle example: a fountain of sparks.
    folder = client.folder_for("particles", dlls=("sparkbank.dll",))
    shutil.copy(client.program("particles"), folder)
    result = client.wine(os.path.join(folder, "particles.exe"), ["screenshot"], folder, three_d=True)
    check(result.returncode == 0, f"particles ended with {result.returncode}")
    shot = os.path.join(folder, "particles.bmp")
    if check(os.path.isfile(shot), "the particle example saved no frame"):
        image = Image.open(shot).convert("RGB")
        sparks = sum(1 for r, g, b in image.getdata() if r > 120 and r > b + 60)
        check(sparks > 150, f"the particle example drew {sparks} spark pixels")
        image.save(os.path.join(client.screenshots, "particles.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=["programs", "packs", "files", "report", "particles", "designer"])
    parser.add_argument("--kit", required=True, help="the engine's compiler kit (read only)")
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--bin", required=True, help="the win32 build's bin folder")
    parser.add_argument("--work", required=True, help="a folder of the build tree for the kit and the runs")
    parser.add_argument("--runner", required=True, help="scripts/wine-run.sh")
    parser.add_argument("--page", help="the particle designer's page (designer)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.kit, "bin", "blitzcc.exe")):
        print(f"the engine's compiler kit is not at {args.kit}", file=sys.stderr)
        return 1
    client = Client(args)
    if args.case == "designer":
        import designer_exports
        designer_exports.run(client, check, args.page)
    elif args.case == "files":
        import pack_files
        pack_files.run(client, check)
    elif args.case == "report":
        import load_report
        load_report.run(client, check)
    else:
        {"programs": run_programs, "packs": run_packs, "particles": run_particles}[args.case](client)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
