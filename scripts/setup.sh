#!/usr/bin/env bash
# Installs everything the project builds and tests with, from Debian's packages, and makes the
# machine able to run 32-bit Windows programs (Wine under QEMU's i386 user-mode emulator).
# Idempotent: a second run checks, finds everything in place and returns within seconds.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "setup.sh: run as root (it installs packages)" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive

native_pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev zlib1g-dev
  libdeflate-dev
  libjpeg-dev clang-format clang-format-16 clang-tidy python3 python3-pil dpkg-dev nasm zip fonts-dejavu-core
  wasi-libc libc++-dev-wasm32 libclang-rt-14-dev-wasm32 chromium firefox-esr)
cross_pkgs=(g++-mingw-w64-i686 binutils-mingw-w64-i686 xvfb xauth xdotool qemu-user-static googletest nsis
  g++-s390x-linux-gnu)
i386_pkgs=(wine wine32:i386 libgl1-mesa-dri:i386)
i386_norec=(wine64 wine64-preloader wine32-preloader:i386)

missing=()
for p in "${native_pkgs[@]}" "${cross_pkgs[@]}" "${i386_pkgs[@]}" "${i386_norec[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_src=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  need_src=1
fi

if [ "${#missing[@]}" -gt 0 ] || [ "$need_src" -eq 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  if [ "$need_src" -eq 1 ]; then
    # Source packages: the Windows build cross-compiles Debian's own libjpeg-turbo.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -n '1,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' \
        >/etc/apt/sources.list.d/frostvale-src.sources
    else
      echo "deb-src http://deb.debian.org/debian bookworm main" >/etc/apt/sources.list.d/frostvale-src.list
    fi
  fi
  apt-get update -q
  apt-get install -y -q "${native_pkgs[@]}" "${cross_pkgs[@]}" "${i386_pkgs[@]}"
  apt-get install -y -q --no-install-recommends "${i386_norec[@]}"
fi

# 32-bit ELF programs (Wine's 32-bit side) run through QEMU's i386 user-mode emulator. Debian 12's 7.2
# crashes on threads and cannot start images based at 0x10000000 (every program the real engine's compiler
# makes), so the emulator is Debian 13's: its static qemu-i386 is taken out of the qemu-user package through a
# private apt configuration, leaving the system's own package set as it is. The 7.2 package stays for s390x.
qemu_dir=/opt/frostvale/qemu
qemu_bin="$qemu_dir/usr/bin/qemu-i386"
if [ ! -x "$qemu_bin" ]; then
  apt_dir="$qemu_dir/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.d" "$apt_dir/pkg"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main" >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Architectures::=amd64"
    -o "Dir::State::Status=/dev/null" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" update -q
  (cd "$apt_dir/pkg" && rm -f qemu-user_*.deb && apt-get "${apt_opts[@]}" download qemu-user)
  dpkg-deb --fsys-tarfile "$apt_dir"/pkg/qemu-user_*.deb | tar -x -C "$qemu_dir" ./usr/bin/qemu-i386
  rm -rf "$apt_dir"
  "$qemu_bin" --version | head -n 1
fi

if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
# Any earlier registration (7.2's, or one by the qemu-user-static package) gives way to ours.
if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] &&
  ! grep -qx "interpreter $qemu_bin" /proc/sys/fs/binfmt_misc/qemu-i386; then
  echo -1 >/proc/sys/fs/binfmt_misc/qemu-i386
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  printf '%s' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu_bin:F" \
    >/proc/sys/fs/binfmt_misc/register
fi
/usr/lib/wine/wineserver32 --version >/dev/null 2>&1 || {
  echo "setup.sh: 32-bit programs do not run after the QEMU registration" >&2
  exit 1
}
# The designer page's browser tests drive Chromium and Firefox through puppeteer-core (designer/tests/package.json
# and its lock file). Node.js and npm come from Debian unless the machine already has them.
if ! command -v npm >/dev/null 2>&1; then
  apt-get install -y -q nodejs npm
fi
designer_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/designer/tests"
# A copy of the lock file in node_modules marks an install of exactly those packages.
if ! cmp -s "$designer_tests/package-lock.json" "$designer_tests/node_modules/.installed-lock.json"; then
  npm ci --prefix "$designer_tests" --no-audit --no-fund
  cp "$designer_tests/package-lock.json" "$designer_tests/node_modules/.installed-lock.json"
fi
echo "setup.sh: all set"
