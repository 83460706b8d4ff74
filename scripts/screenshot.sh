#!/usr/bin/env bash
# Refreshes docs/screenshot.png: builds the program if needed, starts it on a
# private virtual screen (Xvfb, no window manager, so no frame), draws a few
# shapes in colour through its own controls with xdotool, and saves the
# window's client area. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run -- xvfb xdotool imagemagick
build=${BUILD_DIR:-build}
if [ ! -x "$build/src/sketchpad" ]; then
  scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKETCHPAD_WERROR="${SKETCHPAD_WERROR:-OFF}"
fi
cmake --build "$build" --target sketchpad -j"$(nproc)"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$build/src/sketchpad" &
program_pid=$!
xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null

# The window's client area stands at (255, 106); the picture at (296, 24) in it.
ox=255 oy=106 px=$((255 + 296)) py=$((106 + 24))
at() { echo "mousemove $((ox + $1)) $((oy + $2))"; }            # a point of the client area
on() { echo "mousemove $((px + $1)) $((py + $2))"; }            # a point of the picture
keys() { local k=$1 n=$2; for _ in $(seq "$n"); do echo "key $k"; done; }
# A colour list takes the focus with a click; Home and Down then pick the
# entry that many rows below clBlack (0 black, 9 red, 10 lime, 11 yellow,
# 12 blue, 13 fuchsia, 14 aqua, 15 white).
pen() { xdotool $(at 40 45) click 1 key Home $(keys Down "$1"); }
fill() { xdotool $(at 40 300) click 1 key Home $(keys Down "$1"); }
# The pen-width slider follows the pen list in the tab order; its change gives
# a white pen of the new width, so the pen colour comes after it.
width_up() { xdotool $(at 40 45) click 1 key Tab $(keys Right "$1"); }
tool() {
  case $1 in
    pero) xdotool $(at 206 51) click 1 ;;
    obdlznik) xdotool $(at 207 91) click 1 ;;
    elipsa) xdotool $(at 209 127) click 1 ;;
    Ciara) xdotool $(at 202 162) click 1 ;;
  esac
}
drag() { xdotool $(on "$1" "$2") mousedown 1 $(on "$3" "$4") $(on "$5" "$6") mouseup 1; }

# A yellow ellipse outlined in blue.
width_up 3
pen 12
fill 11
tool elipsa
drag 40 40 150 120 250 210
# A lime rectangle outlined in red, overlapping it.
pen 9
fill 10
tool obdlznik
drag 200 150 320 220 420 300
# A freehand wave in aqua, in one burst of motion.
pen 14
tool pero
wave() { awk -v from="$1" -v px="$px" -v py="$py" \
  'BEGIN { for (x = from; x <= 420; x += 6) printf "mousemove %d %d ", px + x, py + 400 + int(40 * sin(x / 35)) }'; }
xdotool $(wave 30 | cut -d' ' -f1-3) mousedown 1 $(wave 36) mouseup 1
# White lines chained through the press points, on from the wave's end.
pen 15
tool Ciara
for p in "470 320" "505 60" "540 320" "575 60"; do
  set -- $p
  xdotool $(on "$1" "$2") mousedown 1 $(on $(($1 + 1)) "$2") mouseup 1
done
xdotool mousemove 1270 1010

# Wait until the last segment shows (it joins 540,320 to 575,60 through
# 557,190), then save the client area.
for _ in $(seq 100); do
  pixel=$(import -window root -crop 1x1+$((px + 557))+$((py + 190)) txt:- | tail -n1)
  case $pixel in *"#FFFFFF"*) break ;; esac
  sleep 0.05
done
mkdir -p docs
import -window root -crop 924x534+${ox}+${oy} +repage docs/screenshot.png
echo "saved docs/screenshot.png"
