#!/usr/bin/env bash
# The soak run: a million random user actions through the window (offscreen),
# with resident memory at the start and the end; fails when it grew by more
# than a fixed bound. Builds stream_soak optimised first (BUILD_DIR, build-soak
# by default). Arguments go to stream_soak, e.g. --actions 100000 --check
# (see tests/stream/soak_main.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
build=${BUILD_DIR:-build-soak}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target stream_soak
export QT_QPA_PLATFORM=offscreen
exec "$build/tests/stream/stream_soak" "$@"
