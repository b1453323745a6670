#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, assembles
# build/dist (a complete installation), runs an inventory of this computer
# there and shows what it recorded. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
dist=build/dist
"$dist/TrevloSetup"

# The agent names the computer by its short host name.
name=$(uname -n)
name=${name%%.*}
# Every run shows a fresh inventory: forget the last one's date, as the
# manager's "force inventory" does. The rest of the store stays.
rm -f "$dist/Hardware/$name.csv"
log="$dist/$name.log"
offset=0
[ -f "$log" ] && offset=$(stat -c %s "$log")

echo
echo "== Running the agent: $dist/TrevloInventory -debug"
status=0
"$dist/TrevloInventory" -debug || status=$?

show() {
  echo
  echo "== $1 ($2)"
  if [ -s "$2" ]; then tr -d '\r' < "$2"; else echo "(empty)"; fi
}
show "Hardware line" "$dist/Hardware/$name.csv"
show "Logical drives" "$dist/LogicalDrives/$name.csv"
show "Found applications" "$dist/Results/$name.csv"
show "BIOS line" "$dist/BIOS/$name.csv"
echo
echo "== Access log, last lines ($dist/AccessLogs/$name.csv)"
tail -n 3 "$dist/AccessLogs/$name.csv" | tr -d '\r'
echo
echo "== Debug log of this run ($log)"
tail -c +$((offset + 1)) "$log"
exit "$status"
