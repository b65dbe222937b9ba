#!/usr/bin/python3
"""Re-records the load reports the replay benchmark (bench/load_replay.cpp) reads from bench/data/, under Wine:

  pack_game_loose.report, pack_game_packed.report   the real engine running tests/engine_client/pack_game.bb
                                                    over loose files and from packs (tests/engine_client/load_report.py)
  demo_engine_start.report                          the demo engine zero.exe starting from its frostvale.pak

With --pairs N it records nothing into bench/data/ but runs the game-like program N times loose and N times packed,
alternating, and prints the median of each: the time its file calls spent in the library and the span from its first
file call to its last (its whole load).

Needs the win32 build and the engine client's compiled programs (ctest --preset win32 -R engine_client_programs);
run it with the helper's Wine session started (scripts/wine-run.sh --start):

    bench/record_load_reports.py [--kit ../shared/blitz3d] [--pairs N]   (Debian's /usr/bin/python3, which has PIL)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "engine_client"))
import engine_client  # noqa: E402
import load_report  # noqa: E402


def load_times(report):
    """(ms in the library, ms from the first call's start to the last call's end) of a report."""
    spent = first = last = 0
    with open(report, encoding="latin-1") as f:
        for line in f:
            if not line.startswith("#"):
                start, took = (int(v) for v in line.split("\t")[:2])
                first = start if first == 0 else first
                spent, last = spent + took, max(last, start + took)
    return spent / 1e6, (last - first) / 1e6


def measure(client, pairs):
    runs = {"loose": [], "packed": []}
    for i in range(pairs):
        reports = load_report.record_pack_game(client, engine_client.check,
                                               os.path.join(client.work, "runs", "load_measure"))
        for how, path in reports.items():
            runs[how].append(load_times(path))
            print(f"  pair {i + 1} {how}: {runs[how][-1][0]:.0f} ms in the library, load {runs[how][-1][1]:.0f} ms",
                  flush=True)
    medians = {how: [statistics.median(t[k] for t in times) for k in (0, 1)] for how, times in runs.items()}
    for how, (spent, span) in medians.items():
        print(f"{how}: median {spent:.0f} ms in the library, load {span:.0f} ms")
    print(f"packed/loose: library {medians['packed'][0] / medians['loose'][0]:.2f}, "
          f"load {medians['packed'][1] / medians['loose'][1]:.2f}")
    return 1 if engine_client.failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kit", default=os.path.join(root, "..", "shared", "blitz3d"))
    parser.add_argument("--pairs", type=int, default=0, help="measure N alternated loose/packed runs instead")
    args = parser.parse_args()
    build = os.path.join(root, "build", "win32")
    client = engine_client.Client(argparse.Namespace(
        kit=args.kit, source=root, bin=os.path.join(build, "bin"), work=os.path.join(build, "engine_client"),
        runner=os.path.join(root, "scripts", "wine-run.sh")))
    data = os.path.join(root, "bench", "data")
    if args.pairs:
        return measure(client, args.pairs)
    reports = load_report.record_pack_game(client, engine_client.check, os.path.join(client.work, "runs", "load_reports"))
    for how, path in reports.items():
        shutil.copy(path, os.path.join(data, f"pack_game_{how}.report"))

    engine = os.path.join(build, "bin", "engine")
    report = os.path.join(data, "demo_engine_start.report")
    env = dict(os.environ, PACKVFS_LOAD_REPORT=load_report.windows_path(report), FROSTVALE_ZERO_LIFETIME_MS="3000",
               WINE_RUN_TIMEOUT="300")
    subprocess.run([client.args.runner, os.path.join(engine, "zero.exe")], cwd=engine, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if engine_client.failures:
        print(f"{len(engine_client.failures)} check(s) failed")
        return 1
    print("recorded into " + data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
