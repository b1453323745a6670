#!/usr/bin/env bash
# Makes sqlite3.c and sqlite3.h for the Windows build in FOLDER from Debian's
# source package of the same version as the installed libsqlite3-dev, fetched
# with an apt configuration of its own in FOLDER (its sources list, lists and
# cache there; the system's lists are left alone). Debian's package holds the
# full source tree, so the amalgamation is made from it with its own make rule
# (tclsh). Nothing is fetched again when FOLDER already holds the result.
set -euo pipefail
folder=$(realpath -m "$1")
[ -s "$folder/sqlite3.c" ] && [ -s "$folder/sqlite3.h" ] && exit 0
version=$(dpkg-query -W -f='${Version}' libsqlite3-dev)
apt="$folder/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$folder/source"
cat >"$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
         -o APT::Sandbox::User=root -qq)
apt-get "${options[@]}" update
cd "$folder/source"
apt-get "${options[@]}" source --download-only "sqlite3=$version"
rm -rf tree
dpkg-source --no-check -x ./*.dsc tree >/dev/null
cd tree
./configure --disable-tcl >/dev/null
make sqlite3.c >/dev/null
cp sqlite3.c sqlite3.h sqlite3ext.h "$folder/"
echo "SQLite $version amalgamation in $folder"
