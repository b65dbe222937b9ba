#!/usr/bin/env bash
# Soak run of the demo engine under Wine (not part of the test command): runs zero.exe from an install folder
# for SOAK_SECONDS (default 600, counted in sampling intervals) and samples its memory, handles and GDI/USER
# objects every SOAK_EVERY seconds (default 30). Fails when any of them grew after the warm-up: when the
# lowest value of the run's second half is above the lowest of its first half. The engine runs as it ships,
# music and chimes included: Wine's sound driver plays them to ALSA's null device with its own threads.
#   scripts/soak-engine.sh        (after cmake --build --preset win32)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${SOAK_SECONDS:-600}"
every="${SOAK_EVERY:-30}"
warmup=30
engine="$root/build/win32/bin/engine"
for f in zero.exe runtime.dll packvfs.dll sparkbank.dll frostvale.pak engine_soak_probe.exe; do
  [ -f "$engine/$f" ] || [ -f "$root/build/win32/bin/$f" ] || { echo "soak: $f missing; build the win32 preset first" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$engine"/{zero.exe,runtime.dll,packvfs.dll,sparkbank.dll,frostvale.pak} "$work/"
printf '[FullScreen behaviour Control]\r\nfpsch_on=1\r\nclock_on=1\r\nmouse_on=0\r\nspeed_mo=1\r\nmusic_on=1\r\nsound_on=1\r\nmusic_vo=60\r\nsound_vo=60\r\n' >"$work/Controls.cfg"
export ALSA_CONFIG_PATH="$root/tests/support/null-sound.conf"
scripts/wine-run.sh --start
probe="$root/build/win32/bin/engine_soak_probe.exe"

(cd "$work" && FROSTVALE_ZERO_LIFETIME_MS=$(((2 * seconds + warmup + 300) * 1000)) FROSTVALE_ZERO_LOG="$work/zero.log" \
  WINE_RUN_TIMEOUT=0 "$root/scripts/wine-run.sh" "$work/zero.exe") &
runner=$!
sleep "$warmup"
samples="$work/samples.txt"
elapsed=0
while [ "$elapsed" -le "$seconds" ]; do
  line="$(scripts/wine-run.sh "$probe" | tr -d '\r')" || {
    echo "soak: the engine is not running at ${elapsed}s; its log ends:" >&2
    tail -5 "$work/zero.log" | tr -d '\r' >&2
    exit 1
  }
  echo "t=${elapsed}s $line" | tee -a "$samples"
  [ "$elapsed" -ge "$seconds" ] && break
  sleep "$every"
  elapsed=$((elapsed + every))
done
# A key press ends the engine, as a user would.
scripts/wine-run.sh "$probe" key
wait "$runner" || { echo "soak: the engine did not end cleanly" >&2; exit 1; }
grep -a -E '^(audio|refresh_hz|frames|audio_buffers_played|quit_reason|chimes)=' "$work/zero.log" | tr -d '\r'
grep -a -q '^audio=playing' "$work/zero.log" && grep -a -q '^audio_buffers_played=[1-9]' "$work/zero.log" ||
  { echo "soak: the engine's sound did not play" >&2; exit 1; }

/usr/bin/python3 - "$samples" <<'PY'
import re, sys
rows = [dict(re.findall(r'(\w+)=(\d+)', l)) for l in open(sys.argv[1]) if 'handles=' in l]
first, last = rows[0], rows[-1]
# Memory rises and falls by a few megabytes from sample to sample (buffers taken and given back within a frame),
# so one sample can land on a peak: what a leak raises is the floor. Compare the lowest value of the first half
# of the run with the lowest of the second half.
half = len(rows) // 2
early, late = rows[:max(half, 1)], rows[half:]
# Allowed noise: a few pages of heap and of the working set, no handles or GDI/USER objects at all. (Wine reports
# some of these counters as 0; on Windows all of them are real.)
limits = {'private_bytes': 1 << 20, 'pagefile_bytes': 1 << 20, 'working_set': 4 << 20, 'handles': 0, 'gdi': 0,
          'user': 0}
floor = lambda part, k: min(int(r[k]) for r in part)
grew = [f"{k} floor {floor(early, k)} -> {floor(late, k)}" for k, allowed in limits.items()
        if floor(late, k) - floor(early, k) > allowed]
print("soak: %d samples; first %s; last %s" % (len(rows), first, last))
print("soak: floors, first half -> second half: " +
      ", ".join(f"{k} {floor(early, k)} -> {floor(late, k)}" for k in limits))
if grew:
    print("soak: FAILED, grew: " + ", ".join(grew))
    sys.exit(1)
print("soak: no growth after the warm-up")
PY
