#!/usr/bin/env bash
# Makes a fresh Wine prefix in FOLDER for the tests of the Windows build: no
# drive for the host's root (a default prefix has Z: on "/", which shows the
# whole host as a fixed drive) and no links from the user's folders to the
# host's home; instead S: is the source tree and T: the shared fixtures, read
# by the tests, and D: the Windows build's installed folder.
#   wine-prefix.sh FOLDER SOURCE_DIR SHARED_DIR DIST_DIR
set -euo pipefail
prefix=$(realpath -m "$1")
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1
wineserver --wait
rm -f "$prefix/dosdevices/z:"
ln -s "$(realpath "$2")" "$prefix/dosdevices/s:"
ln -s "$(realpath "$3")" "$prefix/dosdevices/t:"
ln -s "$(realpath -m "$4")" "$prefix/dosdevices/d:"
# The user's folders are links to the host's home: made plain folders.
for link in "$prefix"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm "$link"
    mkdir "$link"
  fi
done
