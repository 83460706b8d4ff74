#!/usr/bin/env bash
# What CI runs besides the normal test suite (.ci/run runs this first, then
# scripts/test.sh):
#   0. the sources' layout: every tracked C++ file is as clang-format writes
#      it with the repository's .clang-format;
#   1. the drawing surface alone (-DSKETCHPAD_GUI=OFF): the graphics library
#      and its tests, with no Qt in the build;
#   2. the whole test suite built and run with AddressSanitizer and
#      UndefinedBehaviorSanitizer, the drawing surface's work counted, leaks
#      inside system libraries suppressed by tests/lsan.supp;
#   3. the sanitized build's quick suite once more under another setting a
#      desktop may choose: Qt's Windows style, scale 1.5, and the Purisa face
#      hidden (scripts/hide_purisa.sh), so that another face stands in;
#   4. a bounded run of the event-stream fuzzer (FUZZ_SECONDS, 60 by default)
#      from its seed corpus. Where clang's fuzzer runtime is missing the run is
#      skipped with a note, except under CI=true, where that is a failure.
# Installs what is missing first (scripts/deps.sh ci). Build directories:
# build-nogui, build-asan, build-fuzz. SKETCHPAD_WERROR=ON (CI sets it) turns
# warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh ci
jobs=$(nproc)
werror=-DSKETCHPAD_WERROR="${SKETCHPAD_WERROR:-OFF}"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The run's temporary files (the fontconfig file, the fuzzer probe, the
# corpus copy), removed however the run ends.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== source layout (clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== the drawing surface alone, without Qt"
nogui=${NOGUI_BUILD_DIR:-build-nogui}
scripts/configure.sh "$nogui" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_GUI=OFF "$werror"
cmake --build "$nogui" -j"$jobs"
ctest --test-dir "$nogui" --output-on-failure --no-tests=error -j"$jobs"

echo "== sanitized test suite (AddressSanitizer, UndefinedBehaviorSanitizer)"
asan=${ASAN_BUILD_DIR:-build-asan}
scripts/configure.sh "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_SANITIZE=ON -DSKETCHPAD_COUNT_WORK=ON "$werror"
cmake --build "$asan" -j"$jobs"
ctest --test-dir "$asan" --output-on-failure --no-tests=error -j"$jobs"

echo "== the quick suite under the Windows style, scale 1.5, Purisa hidden"
scripts/hide_purisa.sh "$tmp/hide-purisa.conf"
QT_STYLE_OVERRIDE=windows QT_SCALE_FACTOR=1.5 FONTCONFIG_FILE="$tmp/hide-purisa.conf" \
  ctest --test-dir "$asan" -L quick --output-on-failure --no-tests=error -j"$jobs"

echo "== bounded fuzz run"
probe="$tmp/probe"
mkdir "$probe"
if command -v clang++ >/dev/null &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -fsanitize=fuzzer -x c++ - -o "$probe/probe" 2>/dev/null; then
  fuzz=${FUZZ_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ scripts/configure.sh "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_FUZZ=ON \
    -DSKETCHPAD_SANITIZE=ON -DSKETCHPAD_TESTS=OFF "$werror"
  cmake --build "$fuzz" -j"$jobs" --target sketchpad_fuzz
  # The fuzzer adds what it finds to its corpus directory: give it a copy.
  corpus="$tmp/corpus"
  mkdir "$corpus"
  cp fuzz/corpus/* "$corpus"/
  "$fuzz/fuzz/sketchpad_fuzz" -max_len=600 -timeout=60 -max_total_time="${FUZZ_SECONDS:-60}" \
    -print_final_stats=1 -artifact_prefix="$fuzz/" "$corpus"
elif [ "${CI:-}" = true ]; then
  echo "fuzz run impossible: clang with its fuzzer runtime is not installed (scripts/deps.sh ci installs both)" >&2
  exit 1
else
  echo "fuzz run skipped: clang with its fuzzer runtime is not installed (scripts/deps.sh ci installs both)"
fi
