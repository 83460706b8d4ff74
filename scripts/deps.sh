#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build, the program and the tests need,
# skipping those already present. Uses sudo when not run as root. Extra package
# names may be given as arguments.
set -euo pipefail

required=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-qpa-plugins          # Qt's platform plugins: xcb for the desktop, offscreen for the tests
  fonts-tlwg-purisa        # the window's font
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick   # the end-to-end test in a real X server
  libx11-dev               # the end-to-end test reads the screen through Xlib
  dpkg-dev                 # lets CPack work out the package's dependencies
  lintian                  # Debian's checker, run on the package by the tests
  appstream desktop-file-utils   # validate the AppStream metadata and the desktop entry
)
# Wanted but not fatal where the distribution names them differently: clang's
# fuzzer and sanitizer runtimes for the fuzz run.
optional=(clang libclang-rt-14-dev)
required+=("$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${required[@]}" "${optional[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
available=()
for p in "${missing[@]}"; do
  if printf '%s\n' "${optional[@]}" | grep -qx "$p" && ! apt-cache show "$p" >/dev/null 2>&1; then
    echo "not available here, skipped: $p"
    continue
  fi
  available+=("$p")
done
[ ${#available[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${available[@]}"
