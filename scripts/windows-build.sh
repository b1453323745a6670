#!/usr/bin/env bash
# The Windows half of the build: the console programs built with mingw-w64
# into FOLDER (cmake/mingw-w64-x86_64.cmake) and a fresh Wine prefix for their
# tests in FOLDER/wine. Exit 0 when both are ready; 2, after a line that says
# why, when mingw-w64 or Wine is not installed (the Linux build stands alone).
#   windows-build.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
for command in x86_64-w64-mingw32-g++-posix wine wineserver; do
  if ! command -v "$command" >/dev/null; then
    echo "Windows build skipped: $command is not installed (Debian g++-mingw-w64-x86-64-posix, wine64)"
    exit 2
  fi
done
start=$(date +%s)
scripts/sqlite-amalgamation.sh "$folder/sqlite"
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DTREVLO_SQLITE_AMALGAMATION="$folder/sqlite" >/dev/null
cmake --build "$folder" -j "$(nproc)"
tests/win32/wine-prefix.sh "$folder/wine" . ../shared "$folder/dist"
echo "Windows build and Wine prefix ready in $(( $(date +%s) - start )) s"
