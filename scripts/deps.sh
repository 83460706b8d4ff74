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
  xvfb xauth xdotool x11-apps imagemagick   # the end-to-end tests in a real X server
  libx11-dev               # the end-to-end tests read the screen through Xlib
  weston qt6-wayland       # the Wayland test: the compositor, Qt's Wayland plugin
  dpkg-dev                 # lets CPack work out the package's dependencies; hardening flags
  lintian                  # Debian's checker, run on the package by the tests
  devscripts               # hardening-check, run on the packaged program by the tests
  appstream desktop-file-utils   # validate the AppStream metadata and the desktop entry
  clang-format             # CI checks the sources' layout against .clang-format
)
required+=("$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
known() { apt-cache show "$1" >/dev/null 2>&1; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=false

# install <fatal:yes|no> <package>... : installs those missing. A package the
# distribution does not know is skipped with a note where not fatal.
install() {
  local fatal=$1 p
  shift
  local missing=()
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -n "$sudo" ] && ! command -v sudo >/dev/null; then
    echo "need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
  if ! $updated; then
    $sudo apt-get update -qq
    updated=true
  fi
  local available=()
  for p in "${missing[@]}"; do
    if [ "$fatal" = no ] && ! known "$p"; then
      echo "not available here, skipped: $p"
      continue
    fi
    available+=("$p")
  done
  [ ${#available[@]} -eq 0 ] && return 0
  echo "installing: ${available[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${available[@]}"
}

# Under CI the fuzz run is part of the check, so its tools are required there;
# elsewhere a distribution without them only loses the fuzz run.
fuzz_fatal=no
[ "${CI:-}" = true ] && fuzz_fatal=yes

install yes "${required[@]}"
# clang, then the fuzzer and sanitizer runtimes of the clang that is installed
# (their package carries clang's major version).
install "$fuzz_fatal" clang
if command -v clang >/dev/null; then
  major=$(clang -dumpversion | cut -d. -f1)
  install "$fuzz_fatal" "libclang-rt-$major-dev"
fi
