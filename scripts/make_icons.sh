#!/usr/bin/env bash
# Regenerates the application icon's PNGs and the Windows .ico from their
# hand-made sources in resources/icons/. The outputs are committed, so the
# build never needs these tools; run this after editing a source.
#
#   sketchpad.svg     -> 256, 128, 64, 48 px
#   sketchpad-32.svg  -> 32 px (redrawn on the 32 px grid)
#   sketchpad-16.xpm  -> 16 px (drawn pixel by pixel)
#
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and python3.
set -euo pipefail
cd "$(dirname "$0")/../resources"

for tool in rsvg-convert convert python3; do
  command -v "$tool" >/dev/null || { echo "make_icons: $tool is missing" >&2; exit 1; }
done
convert -version 2>/dev/null | grep -q ImageMagick ||
  { echo "make_icons: convert is not ImageMagick's" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# PNG32 forces 8-bit RGBA whatever the picture's colours; -strip drops the
# time stamps so that an unchanged source regenerates byte-identical files.
png32() { convert "$1" -strip "PNG32:$2"; }

for size in 256 128 64 48; do
  rsvg-convert -w "$size" -h "$size" icons/sketchpad.svg -o "$tmp/$size.png"
  png32 "$tmp/$size.png" "icons/sketchpad-$size.png"
done
rsvg-convert -w 32 -h 32 icons/sketchpad-32.svg -o "$tmp/32.png"
png32 "$tmp/32.png" icons/sketchpad-32.png
png32 icons/sketchpad-16.xpm icons/sketchpad-16.png

sizes=(256 128 64 48 32 16)
for size in "${sizes[@]}"; do
  identify -format '%w %h\n' "icons/sketchpad-$size.png" | grep -qx "$size $size" ||
    { echo "make_icons: icons/sketchpad-$size.png is not $size x $size" >&2; exit 1; }
  convert "icons/sketchpad-$size.png" -depth 8 "rgba:$tmp/$size.rgba"
done

# The .ico: the 256 px entry is the PNG file as it is (compressed), the others
# are 32-bit BGRA bitmaps with an AND mask, which every Windows version reads.
python3 - "$tmp" sketchpad.ico "${sizes[@]}" <<'PY'
import struct, sys

tmp, out, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]

def bitmap_entry(size, rgba):
    # Rows are stored bottom-up; the mask marks fully transparent pixels.
    stride = size * 4
    rows = [rgba[y * stride:(y + 1) * stride] for y in range(size)]
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(size):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)

images = []
for size in sizes:
    if size >= 256:
        with open(f'icons/sketchpad-{size}.png', 'rb') as f:
            images.append(f.read())
    else:
        with open(f'{tmp}/{size}.rgba', 'rb') as f:
            images.append(bitmap_entry(size, f.read()))

offset = 6 + 16 * len(sizes)
directory = struct.pack('<HHH', 0, 1, len(sizes))
for size, data in zip(sizes, images):
    side = 0 if size >= 256 else size  # a byte: 0 stands for 256
    directory += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, 'wb') as f:
    f.write(directory + b''.join(images))
PY

echo "make_icons: wrote icons/sketchpad-{$(IFS=,; echo "${sizes[*]}")}.png and sketchpad.ico"
