#!/usr/bin/env bash
# Installs what building, running and testing need where it is missing
# (scripts/deps.sh test, a cursor theme among it), configures, builds and runs
# the whole test suite. BUILD_DIR chooses the build folder (default: build);
# SKETCHPAD_WERROR=ON turns the project's warnings into errors, as CI does.
# Arguments go to ctest: `scripts/test.sh -L quick` runs the unit tests only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
build=${BUILD_DIR:-build}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_WERROR="${SKETCHPAD_WERROR:-OFF}"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "$@"
