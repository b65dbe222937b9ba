"""Every file the engine reads, from packs, in the real engine: pack_files.bb (slashes, paths Windows tidies,
one file opened twice, FileType, FileSize, ReadDir/NextFile, CopyFile, a TrueType font, .x meshes) and
pack_game.bb (a game's start: it lists its folders, checks each name, loads each file by kind and draws a frame)
each run once over loose files and once with the same folders packed and gone from the disk; the two runs must
log the same, listings in the same order, and draw the same frame. pack_saves.bb saves over packed names and
reads them back, in that run and the next. Called by engine_client.py (case "files")."""
import io
import math
import os
import shutil
import struct
import wave

from PIL import Image, ImageChops, ImageDraw

# The system's DejaVu Sans Mono with its family renamed in place ("Frosty Sans Mono" has the same length, so no
# offset of the font moves): a face no system has, so that only the packed file can give it.
FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_FACE = "Frosty Sans Mono"


def renamed_font():
    with open(FONT_SOURCE, "rb") as f:
        font = f.read()
    for encoding in ("ascii", "utf-16-be"):
        font = font.replace("DejaVu Sans Mono".encode(encoding), FONT_FACE.encode(encoding))
    return font


# .x files in text form; the engine registers the standard templates itself.
TRIANGLE_X = b"""xof 0302txt 0032
Mesh Triangle {
 3;
 0.0;0.0;0.0;,
 1.5;0.0;0.0;,
 0.0;1.5;0.0;;
 1;
 3;0,1,2;;
}
"""

ARM_X = b"""xof 0302txt 0032
Frame Root {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }
 Frame Arm {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }
  Mesh ArmMesh {
   4;
   0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;0.4;0.0;, 0.0;0.4;0.0;;
   2;
   3;0,2,1;, 3;0,3,2;;
  }
 }
}
AnimationSet Wave {
 Animation {
  { Arm }
  AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 10;3;0.0,2.0,0.0;;; }
 }
}
"""

CRYSTAL_X = b"""xof 0302txt 0032
Mesh Crystal {
 5;
 0.0;1.0;0.0;, -0.7;0.0;-0.7;, 0.7;0.0;-0.7;, 0.7;0.0;0.7;, -0.7;0.0;0.7;;
 4;
 3;0,2,1;, 3;0,3,2;, 3;0,4,3;, 3;0,1,4;;
}
"""


def chunk_3ds(tag, payload):
    return struct.pack("<HI", tag, 6 + len(payload)) + payload


def rock_3ds():
    """A .3ds file: one object, a four-sided pyramid."""
    points = [(0, 0.9, 0), (-0.8, 0, -0.8), (0.8, 0, -0.8), (0.8, 0, 0.8), (-0.8, 0, 0.8)]
    faces = [(0, 2, 1), (0, 3, 2), (0, 4, 3), (0, 1, 4), (1, 2, 3), (1, 3, 4)]
    vertices = struct.pack("<H", len(points)) + b"".join(struct.pack("<3f", x, z, y) for x, y, z in points)
    triangles = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 0) for a, b, c in faces)
    mesh = chunk_3ds(0x4100, chunk_3ds(0x4110, vertices) + chunk_3ds(0x4120, triangles))
    editor = chunk_3ds(0x3D3D, chunk_3ds(0x4000, b"Rock\0" + mesh))
    return chunk_3ds(0x4D4D, chunk_3ds(0x0002, struct.pack("<I", 3)) + editor)


def chunk_b3d(tag, payload):
    return tag + struct.pack("<I", len(payload)) + payload


def tree_b3d():
    """A .b3d file: one node with a mesh, a cone-like tree of eight sides."""
    points = [(0.0, 1.6, 0.0)] + [(0.7 * math.cos(i * math.pi / 4), 0.0, 0.7 * math.sin(i * math.pi / 4))
                                  for i in range(8)]
    vertices = struct.pack("<3i", 0, 0, 0) + b"".join(struct.pack("<3f", *p) for p in points)
    triangles = struct.pack("<i", -1) + b"".join(struct.pack("<3i", 0, 1 + (i + 1) % 8, 1 + i) for i in range(8))
    mesh = chunk_b3d(b"MESH", struct.pack("<i", -1) + chunk_b3d(b"VRTS", vertices) + chunk_b3d(b"TRIS", triangles))
    node = chunk_b3d(b"NODE", b"Tree\0" + struct.pack("<3f3f4f", 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) + mesh)
    return chunk_b3d(b"BB3D", struct.pack("<i", 1) + node)


def picture(size, colours):
    image = Image.new("RGB", size, colours[0])
    draw = ImageDraw.Draw(image)
    for i, colour in enumerate(colours[1:]):
        draw.rectangle((i * 6, i * 5, size[0] - 1 - i * 4, size[1] - 1 - i * 7), outline=colour, width=3)
    return image


def encoded(image, form):
    out = io.BytesIO()
    image.save(out, form, quality=90) if form == "JPEG" else image.save(out, form)
    return out.getvalue()


def chime_wav():
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.12))) for i in range(4000)))
    return out.getvalue()


def write_tree(root, files):
    for name, data in files.items():
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def file_case_sources():
    prose = "".join(f"Snow falls on the frozen lake, line {i}.\r\n" for i in range(400)).encode()
    return {
        "data/text/Prose.txt": prose,
        "data/text/lines.txt": b"".join(f"line {i}\r\n".encode() for i in range(1, 9)),
        "data/mixed/A.txt": b"packed a\r\n",
        "data/mixed/b.txt": b"packed b\r\n",
        f"fonts/{FONT_FACE}.ttf": renamed_font(),
        "meshes/tri.x": TRIANGLE_X,
        "meshes/Arm.x": ARM_X,
    }


def game_sources():
    return {
        "media/images/Snow.bmp": encoded(picture((32, 32), [(230, 240, 255), (90, 140, 220), (20, 40, 90)]), "BMP"),
        "media/images/Pine.png": encoded(picture((32, 32), [(20, 90, 40), (200, 220, 120), (90, 60, 30)]), "PNG"),
        "media/images/Sky.jpg": encoded(picture((32, 32), [(30, 30, 80), (240, 200, 80), (120, 20, 90)]), "JPEG"),
        "media/meshes/Rock.3ds": rock_3ds(),
        "media/meshes/Tree.b3d": tree_b3d(),
        "media/meshes/Crystal.x": CRYSTAL_X,
        "media/sounds/Chime.wav": chime_wav(),
        "levels/settings.ini": b"[game]\r\ntitle=Frost valley\r\nlives=3\r\n",
        "levels/one/level.txt": b"".join(f"row {i}: . . * . .\r\n".encode() for i in range(12)),
    }


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_pair(client, check, program, files, packs, keep):
    """Runs program over the loose files and then with the folders packed (pack name: folder) and removed; the
    files in keep are on the disk in both runs, never packed. Returns the two logs (lines) and frames."""
    results = {}
    for how in ("loose", "packed"):
        folder = client.folder_for(f"{program}_{how}", dlls=("packvfs.dll",))
        write_tree(folder, files)
        shutil.copy(client.program(program), folder)
        if how == "packed":
            for pack, top in packs.items():
                result = client.pack_tool(["create", pack, windows_path(os.path.join(folder, top))], folder)
                check(result.returncode == 0, f"{program}: the pack tool failed on {top}: {result.stdout}")
                shutil.rmtree(os.path.join(folder, top))
        for name in keep:
            write_tree(folder, {name: b"on disk only, in both runs\r\n"})
        result = client.wine(os.path.join(folder, program + ".exe"), [how], folder, three_d=True)
        check(result.returncode == 0, f"{program} {how} ended with {result.returncode}: {result.stdout}")
        log_path = os.path.join(folder, program + ".log")
        lines = open(log_path, "rb").read().decode(errors="replace").splitlines() if os.path.isfile(log_path) else []
        frame_path = os.path.join(folder, "frame.bmp")
        frame = Image.open(frame_path).convert("RGB") if os.path.isfile(frame_path) else None
        check(lines and lines[-1] == "done", f"{program} {how} did not finish:\n" + "\n".join(lines))
        check(frame is not None, f"{program} {how} saved no frame")
        results[how] = (lines, frame)
    loose, packed = results["loose"], results["packed"]
    print(f"  {program} loose log:\n    " + "\n    ".join(loose[0]), flush=True)
    return loose, packed


def same_frames(check, name, loose, packed, screenshots):
    if not (loose and packed):
        return
    loose.save(os.path.join(screenshots, f"{name}-loose.png"))
    packed.save(os.path.join(screenshots, f"{name}-packed.png"))
    difference = ImageChops.difference(loose, packed).getbbox()
    check(difference is None, f"{name}: the packed run drew another frame (they differ in {difference})")


def run(client, check):
    files = file_case_sources()
    (loose_log, loose_frame), (packed_log, packed_frame) = run_pair(
        client, check, "pack_files", files,
        {"data.pak": "data", "fonts.pak": "fonts", "meshes.pak": "meshes"}, ["data/mixed/loose_only.txt"])
    check(packed_log == loose_log, "pack_files logs differ:\n" + "\n".join(
        f"  {a!r:60} {b!r}" for a, b in zip(loose_log, packed_log) if a != b))
    text = "\n".join(packed_log)
    prose = files["data/text/Prose.txt"]
    expected = [
        "mount 3",
        f"slashes {len(prose)} ", f"doubled {len(prose)} ", f"dot parts {len(prose)} ",
        f"trailing dot {len(prose)} ", f"walked prose.txt {len(prose)} ", f"type data/text//prose.txt 1 {len(prose)}",
        "twice a line 1", "twice b line 1", "twice a line 3", "twice b line 3", "twice a again line 4",
        "twice b after a closed line 4 / line 5", "twice b from the start line 1 at 8",
        f"type data/text/prose.txt 1 {len(prose)}", "type data 2 ", "type data/text 2 ", "type data/missing.txt 0 0",
        "type meshes/arm.x 1 ", "dir data/text prose.txt 1", "dir data/text . 2", "dir data/text .. 2",
        "dir data/mixed loose_only.txt 1", "dir data/mixed a.txt 1", "dir data text 2",
        f"copy {len(prose)} ", f"copy tidied {len(prose)} ",
        "x mesh surfaces 1 vertices 3 triangles 1", "x anim children 1 arm 1 y ",
    ]
    for line in expected:
        check(line in text, f"pack_files: no '{line}' in the packed run's log")
    font_lines = [line for line in packed_log if line.startswith("font ")]
    check(len(font_lines) == 2 and font_lines[0].split()[3] != font_lines[1].split()[2],
          f"the packed font was not used (the same width as a face that does not exist): {font_lines}")
    same_frames(check, "pack-files", loose_frame, packed_frame, client.screenshots)

    # Sounds load only where there is a sound device: Wine gets ALSA's null device.
    os.environ["ALSA_CONFIG_PATH"] = os.path.join(client.args.source, "tests", "support", "null-sound.conf")
    (loose_log, loose_frame), (packed_log, packed_frame) = run_pair(
        client, check, "pack_game", game_sources(), {"media.pak": "media", "levels.pak": "levels"}, [])
    check(packed_log == loose_log, "pack_game logs differ:\n" + "\n".join(
        f"  {a!r:60} {b!r}" for a, b in zip(loose_log, packed_log) if a != b))
    loaded = "\n".join(packed_log)
    for line in ["picture media/images/snow.bmp 32x32 texture 1", "picture media/images/sky.jpg 32x32 texture 1",
                 "mesh media/meshes/rock.3ds surfaces 1 vertices", "mesh media/meshes/tree.b3d surfaces 1 vertices 9",
                 "mesh media/meshes/crystal.x surfaces 1 vertices", "sound media/sounds/chime.wav 1 3d 1 music 1",
                 "frames media/images/pine.png 16x16 textures 1 brush 1", "buffer media/images/snow.bmp 1",
                 "text levels/settings.ini lines 3", "text levels/one/level.txt lines 12"]:
        check(line in loaded, f"pack_game: no '{line}' in the packed run's log")
    same_frames(check, "pack-game", loose_frame, packed_frame, client.screenshots)

    run_saves(client, check)


def run_saves(client, check):
    """pack_saves.bb: a program saves over packed names, in a folder only the pack holds, and reads back what it
    saved, in that run and, with the pack mounted again, in the next; the pack itself never changes."""
    folder = client.folder_for("pack_saves", dlls=("packvfs.dll",))
    write_tree(folder, {"config/settings.ini": b"volume=7\r\nname=Nobody\r\n",
                        "config/scores.txt": b"first=1\r\nbest=1000\r\nlast=5\r\n"})
    result = client.pack_tool(["create", "settings.pak", windows_path(os.path.join(folder, "config"))], folder)
    check(result.returncode == 0, f"pack_saves: the pack tool failed: {result.stdout}")
    shutil.rmtree(os.path.join(folder, "config"))
    shutil.copy(client.program("pack_saves"), folder)
    pack = os.path.join(folder, "settings.pak")
    with open(pack, "rb") as f:
        pack_before = f.read()
    logs = {}
    for run in ("first", "again"):
        result = client.wine(os.path.join(folder, "pack_saves.exe"), [run], folder)
        check(result.returncode == 0, f"pack_saves {run} ended with {result.returncode}: {result.stdout}")
        path = os.path.join(folder, f"pack_saves_{run}.log")
        logs[run] = open(path, "rb").read().decode(errors="replace").splitlines() if os.path.isfile(path) else []
        print(f"  pack_saves {run} log:\n    " + "\n    ".join(logs[run]), flush=True)
    saved = ["config\\settings.ini volume=3", "config\\settings.ini name=Player One",
             "config\\scores.txt first=1", "config\\scores.txt best=9999", "config\\scores.txt last=5"]
    size = len(b"volume=3\r\nname=Player One\r\n")
    check(logs["first"] == ["mount 0", "read config\\settings.ini volume=7", "read config\\settings.ini name=Nobody",
                            "read config\\scores.txt first=1", "read config\\scores.txt best=1000",
                            "read config\\scores.txt last=5"] + ["saved " + line for line in saved] +
          [f"type 2 1 size {size}", "done"], f"pack_saves: the first run read {logs['first']}")
    check(logs["again"] == ["mount 0"] + ["read " + line for line in saved] + [f"type 2 1 size {size}", "done"],
          f"pack_saves: the second run read {logs['again']}")
    with open(pack, "rb") as f:
        check(f.read() == pack_before, "pack_saves: the pack changed")
