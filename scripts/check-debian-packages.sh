#!/usr/bin/env bash
# Makes the Debian packages of a build (cpack) and checks them as a computer
# would get them: lintian reports no error; unpacked into a scratch root, every
# Depends is satisfied on this machine, every program's and library's own
# libraries resolve inside the root or to a package it depends on, the units
# and menu entries validate; a share made by the installed setup gets this
# computer's inventory from the installed agent.
#   scripts/check-debian-packages.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
packages=$build/packages
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

echo "== cpack"
rm -rf "$packages"
(cd "$build" && cpack >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
mapfile -t debs < <(find "$packages" -maxdepth 1 -name '*.deb' | sort)
[ ${#debs[@]} -gt 0 ] || { echo "FAILED: cpack made no package" >&2; exit 1; }
printf '%s\n' "${debs[@]##*/}"

echo "== lintian"
lintian --fail-on error "${debs[@]}" || fail "lintian found errors"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
programs=$root/usr/lib/trevlo-inventory
declare -A package_of_deb version_of
for deb in "${debs[@]}"; do
  dpkg -x "$deb" "$root"
  package=$(dpkg-deb -f "$deb" Package)
  package_of_deb[$deb]=$package
  version_of[$package]=$(dpkg-deb -f "$deb" Version)
done

echo "== Depends"
# depends_names DEB: the package names of its Depends, alternatives included.
depends_names() {
  dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | grep -v '^$' || true
}
# satisfied "name (op version)": installed here, or one of the packages made here.
satisfied() {
  local relation=$1 name op version have
  name=$(sed -E 's/[[:space:]]*\(.*//; s/:any//; s/[[:space:]]//g' <<<"$relation")
  op=$(sed -nE 's/.*\(([<>=]+)[[:space:]]*([^)]*)\).*/\1/p' <<<"$relation")
  version=$(sed -nE 's/.*\(([<>=]+)[[:space:]]*([^)]*)\).*/\2/p' <<<"$relation")
  have=${version_of[$name]:-}
  if [ -z "$have" ]; then
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || return 1
    have=$(dpkg-query -W -f='${Version}\n' "$name" | head -n 1)
  fi
  [ -z "$op" ] && return 0
  case $op in '>') op='>>' ;; '<') op='<<' ;; esac
  dpkg --compare-versions "$have" "$op" "$version"
}
for deb in "${debs[@]}"; do
  while IFS= read -r group; do
    group=$(sed -E "s/^[[:space:]]+|[[:space:]]+$//g" <<<"$group")
    [ -n "$group" ] || continue
    ok=false
    IFS='|' read -ra alternatives <<<"$group"
    for alternative in "${alternatives[@]}"; do
      if satisfied "$alternative"; then ok=true; break; fi
    done
    $ok || fail "${package_of_deb[$deb]}: Depends $group is not satisfied here"
  done < <(dpkg-deb -f "$deb" Depends | tr ',' '\n')
done
# The client runs where there is no desktop: nothing of it needs Qt.
for deb in "${debs[@]}"; do
  if [ "${package_of_deb[$deb]}" = trevlo-inventory-client ] && depends_names "$deb" | grep -q '^libqt'; then
    fail "trevlo-inventory-client depends on Qt: $(dpkg-deb -f "$deb" Depends)"
  fi
done

echo "== libraries"
# owner FILE: the package that installed a library file of this machine.
owner() {
  local file=$1 real alt
  real=$(readlink -f "$file")
  for candidate in "$file" "$real" "${real#/usr}" "/usr$real"; do
    alt=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1)
    if [ -n "$alt" ]; then
      echo "$alt"
      return 0
    fi
  done
  return 0
}
declare -A depends_of_file
for deb in "${debs[@]}"; do
  allowed=" $(depends_names "$deb" | tr '\n' ' ') "
  while IFS= read -r path; do
    depends_of_file[$root/${path#./}]=$allowed
  done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$')
done
checked=0
while IFS= read -r -d '' file; do
  file -b "$file" | grep -q '^ELF' || continue
  checked=$((checked + 1))
  ldd_output=$(ldd "$file" 2>&1) || { fail "ldd ${file#"$root"}: $ldd_output"; continue; }
  if grep -q 'not found' <<<"$ldd_output"; then
    fail "${file#"$root"}: $(grep 'not found' <<<"$ldd_output" | tr -s ' \t' ' ')"
  fi
  # Each library it names itself: in the root, or of a package it depends on.
  for needed in $(readelf -d "$file" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    resolved=$(awk -v lib="$needed" '$1 == lib && $2 == "=>" { print $3 }' <<<"$ldd_output")
    [ -n "$resolved" ] || continue
    case $resolved in "$root"/*) continue ;; esac
    package=$(owner "$resolved")
    package=${package%%:*}
    if [ -z "$package" ] || [[ ${depends_of_file[$file]} != *" $package "* ]]; then
      fail "${file#"$root"}: $needed is $resolved of '${package:-no package}', not in its Depends"
    fi
  done
done < <(find "$root" -type f -print0)
echo "$checked programs and libraries"
[ "$checked" -gt 0 ] || fail "no program in the packages"

echo "== units and menu entries"
for entry in "$root"/etc/xdg/autostart/*.desktop "$root"/usr/share/applications/*.desktop; do
  [ -e "$entry" ] || continue
  desktop-file-validate "$entry" || fail "desktop-file-validate ${entry#"$root"}"
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | cut -d' ' -f1)
  [ -x "$root$exec_line" ] || fail "${entry#"$root"}: Exec $exec_line is not in the packages"
done
if command -v systemd-analyze >/dev/null; then
  # verify finds the programs a unit names on this machine: a copy of each
  # unit names them in the scratch root instead.
  mkdir -p "$scratch/units" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  for unit in "$root"/usr/lib/systemd/user/*.service "$root"/usr/lib/systemd/system/*.service; do
    [ -e "$unit" ] || continue
    scope=--system
    [[ $unit == */user/* ]] && scope=--user
    copy=$scratch/units/${unit##*/}
    sed -E "s#(^|[=[:space:]])(/usr/lib/trevlo-inventory|/etc/trevlo-inventory)#\1$root\2#g" "$unit" >"$copy"
    output=$(XDG_RUNTIME_DIR=$scratch/runtime systemd-analyze $scope --man=no verify "$copy" 2>&1) ||
      fail "systemd-analyze verify ${unit#"$root"}: $output"
    [ -z "$output" ] || echo "$output"
  done
else
  echo "NOTE: systemd-analyze is not installed: the units are not verified"
fi

echo "== the installed agent on a share"
share=$scratch/share/
mkdir -p "$share"
TREVLO_ADMIN_PASSWORD=check-packages "$programs/TrevloSetup" "$share" >/dev/null
db=${share}TrevloInventory.mdb
# Every folder is left out of the software walk: the run stays short.
sqlite3 "$db" "UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder';"
name=$(uname -n)
name=${name%%.*}
run_agent() {
  env DISPLAY= WAYLAND_DISPLAY= LANG=C timeout 120 "$@" </dev/null >"$scratch/agent.out" 2>&1 ||
    { cat "$scratch/agent.out" >&2; return 1; }
}
recorded() {
  if [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM Hardware WHERE MachineID = '$name';")" -gt 0 ]; then
    echo "Hardware row of $name in ${db#"$scratch"/}"
  elif [ -s "${share}Hardware/$name.csv" ]; then
    echo "Hardware line of $name in share/Hardware/$name.csv"
  else
    return 1
  fi
}
run_agent "$programs/TrevloInventory" --store="$share" -debug || fail "the agent with --store failed"
recorded || fail "the agent with --store=SHARE recorded nothing of $name in the share"

if [ "$failures" -gt 0 ]; then
  echo "check-debian-packages: $failures failures" >&2
  exit 1
fi
echo "check-debian-packages: all checks passed"
