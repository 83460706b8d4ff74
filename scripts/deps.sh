#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages of the groups named, skipping those
# already present. Uses sudo when not run as root.
#
#   scripts/deps.sh GROUP... [-- PACKAGE...]
#
#   run    building and running the program (scripts/run.sh)
#   test   run's, and what the test suite needs (scripts/test.sh)
#   ci     test's, and what CI's further checks need (scripts/ci_extra.sh)
#   bench  run's, and Google Benchmark for the benchmarks
#
# Packages named after -- are installed too.
set -euo pipefail

usage() {
  echo "usage: scripts/deps.sh {run|test|ci|bench}... [-- package...]" >&2
  exit 2
}

run=(
  build-essential cmake pkg-config   # build-essential brings dpkg-dev: the hardening flags
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-qpa-plugins          # Qt's platform plugins: xcb for the desktop, offscreen for the tests
  fonts-tlwg-purisa        # the window's font
)
test=(
  libgtest-dev
  xvfb xdotool             # the end-to-end tests in a real X server, driven through XTest
  libx11-dev               # the end-to-end tests read the screen through Xlib
  weston qt6-wayland       # the Wayland test: the compositor, Qt's Wayland plugin
  dpkg-dev                 # lets CPack work out the package's dependencies
  lintian                  # Debian's checker, run on the package by the tests
  devscripts               # hardening-check, run on the packaged program by the tests
  appstream desktop-file-utils   # validate the AppStream metadata and the desktop entry
)
ci=(
  clang-format             # the sources' layout against .clang-format
)
bench=(libbenchmark-dev)

# A group brings the groups it builds on.
declare -A base=([run]="" [test]="run" [ci]="test" [bench]="run")
declare -A wanted=()
want() {
  [ -n "${base[$1]+set}" ] || { echo "scripts/deps.sh: no group $1" >&2; usage; }
  [ -z "${wanted[$1]:-}" ] || return 0
  wanted[$1]=yes
  local b
  for b in ${base[$1]}; do want "$b"; done
}
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --) shift; extra=("$@"); break ;;
    -*) usage ;;
    *) want "$1"; shift ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || usage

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

packages=()
[ -z "${wanted[run]:-}" ] || packages+=("${run[@]}")
[ -z "${wanted[test]:-}" ] || packages+=("${test[@]}")
[ -z "${wanted[ci]:-}" ] || packages+=("${ci[@]}")
[ -z "${wanted[bench]:-}" ] || packages+=("${bench[@]}")
# The Wayland test runs with a pointer image drawn, as on any desktop: a
# cursor theme comes where the machine has none (one it has stays its own).
if [ -n "${wanted[test]:-}" ] && ! compgen -G '/usr/share/icons/*/cursors' >/dev/null; then
  packages+=(dmz-cursor-theme)
fi
install yes "${packages[@]}" "${extra[@]}"

# CI's fuzz run: clang, then the fuzzer and sanitizer runtimes of the clang
# that is installed (their package carries clang's major version). Required
# under CI; elsewhere a distribution without them only loses the fuzz run.
if [ -n "${wanted[ci]:-}" ]; then
  fuzz_fatal=no
  [ "${CI:-}" = true ] && fuzz_fatal=yes
  install "$fuzz_fatal" clang
  if command -v clang >/dev/null; then
    major=$(clang -dumpversion | cut -d. -f1)
    install "$fuzz_fatal" "libclang-rt-$major-dev"
  fi
fi
