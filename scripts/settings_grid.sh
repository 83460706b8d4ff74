#!/usr/bin/env bash
# Runs the quick suite of an existing build under every setting a desktop may
# choose for the program: Qt's Fusion and Windows styles x scale 1, 1.5 and 2
# x the Purisa face present or hidden (the program then substitutes another
# face). Prints one line per setting with the suite's passed and failed counts,
# and keeps each run's ctest output in the printed log directory.
# BUILD_DIR chooses the build (default: build); JOBS the ctest jobs (default:
# nproc). Exits non-zero if any setting fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
logs=$(mktemp -d)
export QT_QPA_PLATFORM=offscreen

scripts/hide_purisa.sh "$logs/hide-purisa.conf"

status=0
printf '%-8s %-6s %-11s %s\n' style scale face result
for style in fusion windows; do
  for scale in 1 1.5 2; do
    for face in Purisa substitute; do
      log="$logs/$style-$scale-$face.log"
      if [ "$face" = Purisa ]; then fonts=(); else fonts=(FONTCONFIG_FILE="$logs/hide-purisa.conf"); fi
      if env QT_STYLE_OVERRIDE="$style" QT_SCALE_FACTOR="$scale" "${fonts[@]}" \
        ctest --test-dir "$build" -L quick --no-tests=error -j"$jobs" >"$log" 2>&1; then
        :
      else
        status=1
      fi
      result=$(grep -E 'tests passed, [0-9]+ tests failed' "$log" || echo 'no result (see log)')
      printf '%-8s %-6s %-11s %s\n' "$style" "$scale" "$face" "$result"
    done
  done
done
echo "logs: $logs"
exit $status
