#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, assembles
# build/dist (a complete, clean installation), copies it to build/demo,
# runs an inventory of this computer there and shows what it recorded.
# Safe to run again. "./run.sh manager" starts the manager of build/demo
# instead. build/dist itself is never used: it stays what a share gets.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
# The demonstration's own installation: the programs of build/dist, copied
# anew each run (unlinking first, so a running manager keeps its binary),
# and the store it keeps between runs.
demo=build/demo
mkdir -p "$demo"
cp -a --remove-destination build/dist/. "$demo/"

# A new installation gets its database; its first Administrator's password
# comes from TREVLO_ADMIN_PASSWORD, else it is asked for on a terminal, else
# one is made up and shown once.
if [ ! -f "$demo/TrevloInventory.mdb" ] && [ -z "${TREVLO_ADMIN_PASSWORD:-}" ] && [ ! -t 0 ]; then
  TREVLO_ADMIN_PASSWORD=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
  export TREVLO_ADMIN_PASSWORD
  echo "The database's first operator is Administrator with the password $TREVLO_ADMIN_PASSWORD"
  echo "(shown this once; change it in the manager)."
fi
"$demo/TrevloSetup" "$demo"

# ./run.sh manager: start the manager of the demonstration folder instead of an inventory.
if [ "${1:-}" = manager ]; then
  exec "$demo/Trevlo Inventory Manager"
fi

# The agent names the computer by its short host name.
name=$(uname -n)
name=${name%%.*}
db="$demo/TrevloInventory.mdb"
# Every run shows a fresh inventory: forget the last one's date, as the
# manager's "force inventory" does. The rest of the store stays.
rm -f "$demo/Hardware/$name.csv"
if [ -f "$db" ]; then
  sqlite3 "$db" "UPDATE Hardware SET LastCheckDate = '1900-01-01' WHERE MachineID = '$name';"
  # Show the process check in the access log, unless someone set it up already.
  sqlite3 "$db" "UPDATE Config SET intValue = 1, textValue = 'TrevloInventory,sshd'
                 WHERE Name = 'Processes' AND intValue = 0 AND textValue = '';"
fi
log="$demo/$name.log"
offset=0
[ -f "$log" ] && offset=$(stat -c %s "$log")

echo
echo "== Running the agent: $demo/TrevloInventory -debug"
status=0
"$demo/TrevloInventory" -debug || status=$?

show() {
  echo
  echo "== $1 ($2)"
  if [ -s "$2" ]; then tr -d '\r' < "$2"; else echo "(empty)"; fi
}
query() {
  echo
  echo "== $1 (table $2 of $db)"
  rows=$(sqlite3 -header -separator ';' "$db" "SELECT * FROM $2 WHERE MachineID = '$name' $3;")
  if [ -n "$rows" ]; then echo "$rows"; else echo "(none)"; fi
}
if grep -q "with DAO...OK" <(tail -c +$((offset + 1)) "$log"); then
  query "Hardware row" Hardware ""
  query "Logical drives" LogicalDrives ""
  query "Network adapters" Network ""
  query "Display adapters" Graphics ""
  query "Printers" Printers ""
  query "Found applications" Results "LIMIT 40"
  query "BIOS row" BIOS ""
  query "Access log, last rows" AccessLogs "ORDER BY LogonDate DESC LIMIT 3"
else
  show "Hardware line" "$demo/Hardware/$name.csv"
  show "Logical drives" "$demo/LogicalDrives/$name.csv"
  show "Network adapters" "$demo/Network/$name.csv"
  show "Display adapters" "$demo/Graphics/$name.csv"
  show "Printers" "$demo/Printers/$name.csv"
  show "Found applications" "$demo/Results/$name.csv"
  show "BIOS line" "$demo/BIOS/$name.csv"
  echo
  echo "== Access log, last lines ($demo/AccessLogs/$name.csv)"
  tail -n 3 "$demo/AccessLogs/$name.csv" | tr -d '\r'
fi
echo
echo "== Debug log of this run ($log)"
tail -c +$((offset + 1)) "$log"
echo
echo "== The manager: \"$demo/Trevlo Inventory Manager\" (log in as Administrator);"
echo "   ./run.sh manager builds and starts it on this desktop."
exit "$status"
