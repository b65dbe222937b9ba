"""The load report in the real engine: pack_game.bb (the guide's game-like program) runs once over loose files and
once from packs with PACKVFS_LOAD_REPORT set; each report must name every file the game loads, served by the disk
in the first run and by its pack in the second, and the pack tool's summary of the loose run must list every game
file as one to pack. Called by engine_client.py (case "report"); bench/record_load_reports.py records the
benchmark's reports the same way."""
import os
import shutil

import pack_files

GAME_PACKS = {"levels.pak": "levels", "media.pak": "media"}  # mounted in this order: levels 0, media 1


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def record_pack_game(client, check, reports):
    """Runs pack_game loose and packed, each with a load report; returns {"loose": path, "packed": path}."""
    os.environ["ALSA_CONFIG_PATH"] = os.path.join(client.args.source, "tests", "support", "null-sound.conf")
    os.makedirs(reports, exist_ok=True)
    written = {}
    for how in ("loose", "packed"):
        folder = client.folder_for(f"load_report_{how}", dlls=("packvfs.dll",))
        pack_files.write_tree(folder, pack_files.game_sources())
        shutil.copy(client.program("pack_game"), folder)
        if how == "packed":
            for pack, top in GAME_PACKS.items():
                result = client.pack_tool(["create", pack, windows_path(os.path.join(folder, top))], folder)
                check(result.returncode == 0, f"the pack tool failed on {top}: {result.stdout}")
                shutil.rmtree(os.path.join(folder, top))
        report = os.path.join(reports, f"pack_game_{how}.report")
        if os.path.exists(report):
            os.remove(report)
        os.environ["PACKVFS_LOAD_REPORT"] = windows_path(report)
        try:
            result = client.wine(os.path.join(folder, "pack_game.exe"), [how], folder, three_d=True)
        finally:
            del os.environ["PACKVFS_LOAD_REPORT"]
        check(result.returncode == 0, f"pack_game {how} ended with {result.returncode}: {result.stdout}")
        written[how] = report
    return written


def opens(report_path):
    """(name folded, served) of every successful open for reading, in order."""
    found = []
    with open(report_path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\r\n").split("\t")
            if fields[2] in ("CreateFileA", "XFileLoad") and fields[4] == "ok" and fields[5] != "w":
                found.append((fields[9].lower().replace("\\", "/"), fields[3]))
    return found


def run(client, check):
    reports = record_pack_game(client, check, os.path.join(client.work, "runs", "load_reports"))
    game = sorted(name.lower() for name in pack_files.game_sources())
    for how, served_by in (("loose", lambda name: "disk"),
                           ("packed", lambda name: f"pack {list(GAME_PACKS.values()).index(name.split('/')[0])}")):
        if not check(os.path.isfile(reports[how]), f"the {how} run wrote no load report"):
            continue
        seen = {}
        for name, served in opens(reports[how]):
            for file in game:
                if name.endswith(file):
                    seen.setdefault(file, set()).add(served)
        for file in game:
            check(seen.get(file) == {served_by(file)},
                  f"{how} run: {file} should be read from {served_by(file)} only, the report says {seen.get(file)}")
        result = client.pack_tool(["report", windows_path(reports[how])], os.path.dirname(reports[how]))
        check(result.returncode == 0, f"the pack tool could not summarise the {how} report: {result.stdout}")
        summary = result.stdout.replace("\r", "")
        packable = summary.split("\n\n")[0].lower().replace("\\", "/")
        if how == "loose":
            for file in game:
                check(file in packable, f"the loose run's summary does not list {file} as one to pack:\n{packable}")
        else:
            check(packable.startswith("read from the disk, could be packed: 0 files"),
                  f"the packed run's summary lists files to pack:\n{packable}")
        print(f"  {how} run's summary:\n    " + "\n    ".join(summary.splitlines()), flush=True)
