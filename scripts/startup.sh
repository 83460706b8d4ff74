#!/usr/bin/env bash
# Start-up time and resident memory of the program under Xvfb: for each run,
# the time from starting the program to its window being mapped on the
# screen (xdotool is asked every 5 ms for a visible window of the process; Qt
# paints the first frame as the window is exposed), and its resident memory
# (VmRSS) a second later, idle with the window shown. Prints each run and the
# median.
#
# usage: scripts/startup.sh [PROGRAM] [RUNS]   (build/src/sketchpad, 5)
# Starts its own virtual screen when there is no DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/src/sketchpad}
runs=${2:-5}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$runs"
fi
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)  # private (0700), as Qt wants it
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 1; }

ms=() kb=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" &
  pid=$!
  # Polled rather than with --sync, which only looks twice a second.
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before showing its window" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  sleep 1
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  ms+=($(((end - start) / 1000000)))
  kb+=("$rss")
  echo "run $i: window shown after ${ms[-1]} ms, resident ${rss} KiB"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "median: window shown after $(median "${ms[@]}") ms, resident $(median "${kb[@]}") KiB"
