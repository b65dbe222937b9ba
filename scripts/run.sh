#!/usr/bin/env bash
# The main job: builds the native preset, packs samples/ with the packvfs tool, lists and verifies the pack,
# extracts it into a temporary folder and compares the result with samples/ byte for byte.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "$(id -u)" -eq 0 ]; then
  bash scripts/setup.sh
else
  sudo bash scripts/setup.sh
fi

cmake --preset native
cmake --build --preset native

tool="$root/build/native/bin/packvfs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "=== packvfs create"
"$tool" create "$work/samples.pak" samples --level 9
echo "=== packvfs list"
"$tool" list "$work/samples.pak"
echo "=== packvfs verify"
"$tool" verify "$work/samples.pak"
echo "=== packvfs extract"
"$tool" extract "$work/samples.pak" "$work/out"
# Names in a pack are lower-case; the sample folder's names are too, so the trees compare directly.
diff -r samples "$work/out/samples"
echo "run.sh: samples/ packed, listed, verified and extracted back identically"

# The saver: build the Windows side and run frostvale3d in full-screen mode with our demo engine under Wine (a
# virtual display when there is none), then save a screenshot of what the screen showed.
echo "=== frostvale3d: full-screen mode with the demo engine"
bash scripts/build-deps.sh
cmake --preset win32
cmake --build --preset win32
bin="$root/build/win32/bin"
shots="$root/build/screenshots"
install="$work/install"
mkdir -p "$install" "$shots"
# An engine install: the engine, its runtime module, both libraries and the asset pack.
cp "$bin"/engine/{zero.exe,runtime.dll,packvfs.dll,sparkbank.dll,frostvale.pak} "$install/"
printf '[FullScreen behaviour Control]\r\nfpsch_on=1\r\nclock_on=1\r\nmouse_on=1\r\nmusic_on=1\r\nsound_on=1\r\nmusic_vo=35\r\nsound_vo=35\r\nspeed_mo=1\r\n' \
  >"$install/Controls.cfg"
scripts/wine-run.sh --start
# shellcheck source=wine/env.sh
. scripts/wine/env.sh
# The installer's registry value: the install folder, as Wine sees it through drive Z:.
scripts/wine-run.sh "$WINEPREFIX/drive_c/windows/system32/reg.exe" add 'HKCU\SOFTWARE\Quillon\Frostvale 3D' \
  /v Path /t REG_SZ /d "Z:${install//\//\\}" /f >/dev/null
# The engine quits by itself after 12 s here; the saver follows it within about a second.
FROSTVALE_ZERO_LIFETIME_MS=12000 FROSTVALE_ZERO_LOG="Z:${work//\//\\}\\zero.log" \
  scripts/wine-run.sh "$bin/frostvale3d.scr" /s &
saver=$!
sleep 10
scripts/wine-run.sh "$bin/screen_grab.exe" "Z:${shots//\//\\}\\fullscreen.bmp"
saver_rc=0
wait "$saver" || saver_rc=$?
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' \
  "$shots/fullscreen.bmp" "$shots/frostvale3d-fullscreen.png"
rm -f "$shots/fullscreen.bmp"
echo "--- what the engine recorded"
tr -d '\r' <"$work/zero.log" | grep -E '^(working_folder|controls_cfg|settings|file_slots|pack_index|assets|frames|quit_reason|failure)='
echo "run.sh: frostvale3d full-screen mode ended with exit code $saver_rc; screenshot in $shots/frostvale3d-fullscreen.png"
