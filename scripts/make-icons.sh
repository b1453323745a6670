#!/usr/bin/env bash
# Makes the manager's desktop icons under packaging/icons/ from its
# application icon (lang/images/icons/600.svg): the SVG for "scalable" and a
# PNG for each usual size. The results are committed, so the build does not
# run this; run it again after changing the icon (needs rsvg-convert, Debian
# librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
source=lang/images/icons/600.svg
name=trevlo-inventory-manager
out=packaging/icons/hicolor
rm -rf "$out"
mkdir -p "$out/scalable/apps"
cp "$source" "$out/scalable/apps/$name.svg"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "$out/${size}x${size}/apps/$name.png" "$source"
done
