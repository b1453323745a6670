#!/usr/bin/env bash
# Takes a picture of one window of the X server DISPLAY names (an Xvfb of a
# test, or any other): the first visible window whose name matches the
# regular expression (extended, case-blind, as xdotool reads it), as PNG.
# Usage: DISPLAY=:N scripts/window-picture.sh NAME-REGEX FILE.png
# Needs xdotool and ImageMagick's import (Debian xdotool, imagemagick).
set -euo pipefail
if [ $# -ne 2 ] || [ -z "${DISPLAY:-}" ]; then
  echo "usage: DISPLAY=:N $0 NAME-REGEX FILE.png" >&2
  exit 2
fi
window=$(xdotool search --onlyvisible --name "$1" | head -n 1)
if [ -z "$window" ]; then
  echo "$0: no visible window named like '$1' on $DISPLAY" >&2
  exit 1
fi
import -window "$window" "png:$2"
