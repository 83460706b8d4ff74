#!/usr/bin/env bash
# Installs what building and running need where it is missing (scripts/deps.sh
# run), configures, builds and starts the sketch pad. BUILD_DIR chooses the
# build folder (default: build), shared with scripts/test.sh: both configure
# it alike.
set -euo pipefail
cd "$(dirname "$0")/.."

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }

# Without a display the program can still run on a virtual screen: bring the
# tools for that too (xvfb-run needs xauth, which Debian only recommends).
# Under Wayland it runs through Qt's Wayland plugin.
session=()
has_display || session+=(xvfb xauth)
[ -z "${WAYLAND_DISPLAY:-}" ] || session+=(qt6-wayland)
scripts/deps.sh run -- "${session[@]}"

build=${BUILD_DIR:-build}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_WERROR="${SKETCHPAD_WERROR:-OFF}"
cmake --build "$build" --target sketchpad -j"$(nproc)"
program="$build/src/sketchpad"

if ! has_display; then
  # Qt would abort with a long message about platform plugins; say it plainly.
  # The virtual screen must be large and 24-bit: the default one is 8-bit and
  # too small for the window.
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset); to run the sketch pad on a virtual screen: xvfb-run -a -s \"-screen 0 1280x1024x24\" $program" >&2
  exit 1
fi
exec "$program"
