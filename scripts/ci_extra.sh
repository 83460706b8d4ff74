#!/usr/bin/env bash
# What CI runs besides the normal test suite (.ci/run runs this first, then
# scripts/test.sh):
#   1. the whole test suite built and run with AddressSanitizer and
#      UndefinedBehaviorSanitizer, the drawing surface's work counted, leaks
#      inside system libraries suppressed by tests/lsan.supp;
#   2. a bounded run of the event-stream fuzzer (FUZZ_SECONDS, 60 by default)
#      from its seed corpus, skipped with a note where clang's fuzzer runtime
#      is missing.
# Installs what is missing first. Build directories: build-asan, build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== sanitized test suite (AddressSanitizer, UndefinedBehaviorSanitizer)"
asan=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_SANITIZE=ON -DSKETCHPAD_COUNT_WORK=ON
cmake --build "$asan" -j"$jobs"
ctest --test-dir "$asan" --output-on-failure -j"$jobs"

echo "== bounded fuzz run"
probe=$(mktemp -d)
if command -v clang++ >/dev/null &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -fsanitize=fuzzer -x c++ - -o "$probe/probe" 2>/dev/null; then
  rm -rf "$probe"
  fuzz=${FUZZ_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_FUZZ=ON \
    -DSKETCHPAD_SANITIZE=ON -DSKETCHPAD_TESTS=OFF
  cmake --build "$fuzz" -j"$jobs" --target sketchpad_fuzz
  # The fuzzer adds what it finds to its corpus directory: give it a copy.
  corpus=$(mktemp -d)
  cp fuzz/corpus/* "$corpus"/
  "$fuzz/fuzz/sketchpad_fuzz" -max_len=600 -timeout=60 -max_total_time="${FUZZ_SECONDS:-60}" \
    -print_final_stats=1 -artifact_prefix="$fuzz/" "$corpus"
  rm -rf "$corpus"
else
  rm -rf "$probe"
  echo "fuzz run skipped: clang with its fuzzer runtime (libclang-rt-14-dev) is not installed"
fi
