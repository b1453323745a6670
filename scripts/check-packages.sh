#!/usr/bin/env bash
# Checks that scripts/packages.sh names every Debian package the build and
# the tests use. A package counts as provided when it is in the dependency
# closure of BUILD_PACKAGES and TEST_PACKAGES (no Recommends, as
# install-deps.sh installs) or is part of every Debian system (Priority
# required, Essential). "Used" means a file of the package is
#   - opened or run by a clean configure of the build and of the fuzz build,
#     or found by it (the FILEPATH entries of its cache);
#   - a header the build compiled with, or a program its build steps run
#     (ninja's recorded dependencies and commands of build/ and build-fuzz/);
#   - a shared library that a program of build/dist, build/tests or the fuzz
#     build loads (ldd);
#   - a program that the test suite starts (ctest under strace).
# Run it after ./test.sh, which leaves both build folders and installs the
# lists. Exit 0 when nothing is missing, 1 with each missing package and
# what used it. "--self-test" checks only the file-to-package mapping;
# "--no-tests" leaves out the test suite run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

build=build
fuzz_build=build-fuzz
run_tests=1
self_test=0
for argument in "$@"; do
  case "$argument" in
    --self-test) self_test=1 ;;
    --no-tests) run_tests=0 ;;
    *) echo "usage: $0 [--self-test | --no-tests]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log() { echo "check-packages: $*" >&2; }

# --- Which file belongs to which package -----------------------------------

# dpkg's diversions as "path<TAB>moved to<TAB>package" ("" for a local one).
read_diversions() {
  dpkg-divert --list | awk '
    /^diversion of / { print $3 "\t" $5 "\t" $7 }
    /^local diversion of / { print $4 "\t" $6 "\t" }'
}

# Every path of dpkg's file lists as "path<TAB>package", merged-/usr aliases
# folded into their /usr form (as canonical() does below).
read_owners() {
  awk '
    function canonical(path) { return path ~ /^\/(bin|sbin|lib|lib32|lib64|libx32)(\/|$)/ ? "/usr" path : path }
    FNR == 1 { package = FILENAME; sub(/.*\//, "", package); sub(/\.list$/, "", package); sub(/:.*/, "", package) }
    { print canonical($0) "\t" package }' /var/lib/dpkg/info/*.list
}

# Reads used paths ("path<TAB>user" lines) from standard input and prints
# "package<TAB>path<TAB>user" for each package that owns the path, one of
# its symbolic link steps or its real path. Directories, missing files and
# files of no package (the build tree, /proc, /tmp) give nothing.
map_to_packages() {
  cat > "$work/used"
  cut -f1 "$work/used" | sort -u > "$work/todo"
  : > "$work/stat" ; : > "$work/seen"
  # Each round stats the new names; the targets of links found are the next round's names.
  local round
  for round in $(seq 40); do
    [ -s "$work/todo" ] || break
    cat "$work/todo" >> "$work/seen"
    xargs -r -d '\n' -a "$work/todo" env QUOTING_STYLE=literal stat --printf '%F\t%n\t%N\n' -- \
      2>/dev/null > "$work/round" || true
    cat "$work/round" >> "$work/stat"
    awk -F'\t' '
      FNR == NR { seen[$0] = 1; next }
      $1 == "symbolic link" {
        target = substr($3, index($3, " -> ") + 4)
        if (target !~ /^\//) { dir = $2; sub(/[^\/]*$/, "", dir); target = dir target }
        # Lexical clean-up of "." and ".."; the real path below covers linked folders.
        n = split(target, part, "/"); depth = 0
        for (i = 2; i <= n; i++) {
          if (part[i] == "" || part[i] == ".") continue
          if (part[i] == "..") { if (depth) depth--; continue }
          kept[++depth] = part[i]
        }
        target = ""
        for (i = 1; i <= depth; i++) target = target "/" kept[i]
        print $2 "\t" target > "/dev/stderr"
        if (!(target in seen)) { seen[target] = 1; print target }
      }' "$work/seen" "$work/round" 2>> "$work/steps" | sort -u > "$work/todo"
  done
  cut -f1 "$work/used" | sort -u > "$work/names"
  xargs -r -d '\n' -a "$work/names" realpath -m -- | paste "$work/names" - > "$work/real"
  read_diversions > "$work/diversions"
  read_owners > "$work/owners"
  awk -F'\t' '
    function canonical(path) { return path ~ /^\/(bin|sbin|lib|lib32|lib64|libx32)(\/|$)/ ? "/usr" path : path }
    function own(path, user, used,   c, list, n, i) {
      c = canonical(path)
      if (c in divertedTo) { if (divertedBy[c] != "") found[divertedBy[c]] = 1; return }
      list = (c in movedFrom) ? owners[movedFrom[c]] : owners[c]
      n = split(list, package, " ")
      for (i = 1; i <= n; i++)
        if (package[i] != divertedBy[movedFrom[c]]) found[package[i]] = 1
    }
    FILENAME ~ /diversions$/ { divertedTo[canonical($1)] = canonical($2); divertedBy[canonical($1)] = $3
                               movedFrom[canonical($2)] = canonical($1); next }
    FILENAME ~ /owners$/ { owners[$1] = owners[$1] " " $2; next }
    FILENAME ~ /stat$/ { type[$2] = $1; next }
    FILENAME ~ /steps$/ { step[$1] = $2; next }
    FILENAME ~ /real$/ { real[$1] = $2; next }
    {
      path = $1
      if (!(path in type) || type[path] == "directory" || type[real[path]] == "directory") next
      delete found
      for (p = path; p != "" && !(p in visited); p = step[p]) { visited[p] = path; own(p) }
      own(real[path])
      for (package in found) print package "\t" path "\t" $2
    }' "$work/diversions" "$work/owners" "$work/stat" "$work/steps" "$work/real" "$work/used" | sort -u
}

if [ "$self_test" = 1 ]; then
  # Merged /usr: /bin/sh is a link into /usr/bin, which the file lists name
  # as /bin/sh (dash's diversion); /usr/bin/cc is a chain of links through
  # /etc/alternatives, each step of it a file of a package.
  expect() {
    local mapped
    mapped=$(printf '%s\tself-test\n' "$1" | map_to_packages | cut -f1 | sort | tr '\n' ' ')
    if [ "$mapped" = "$2 " ]; then log "ok: $1 -> $2"; else log "FAILED: $1 -> '$mapped', expected '$2 '"; failed=1; fi
  }
  failed=0
  expect /usr/bin/sh dash
  expect /lib/x86_64-linux-gnu/libc.so.6 libc6
  expect /usr/lib/x86_64-linux-gnu/libc.so.6 libc6
  expect /usr/bin/c++ "g++ g++-12"
  expect /usr/bin "" # a folder belongs to no one here
  expect "$PWD/scripts/packages.sh" ""
  exit "$failed"
fi

# --- What the lists provide --------------------------------------------------

# The packages the lists bring (following each dependency only to the
# alternatives and providers installed here) and those every system has.
provided_packages() {
  dpkg-query -W -f='${Package}\t${db:Status-Status}\t${Priority}\t${Essential}\n' > "$work/status"
  local roots
  roots="${BUILD_PACKAGES[*]} ${TEST_PACKAGES[*]} $(awk -F'\t' '$2 == "installed" && ($3 == "required" || $4 == "yes") { printf "%s ", $1 }' "$work/status")"
  # shellcheck disable=SC2086 # the roots are package names
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $roots > "$work/depends"
  awk -F'\t' -v roots="$roots" '
    function bare(name) { sub(/^</, "", name); sub(/>$/, "", name); sub(/:.*/, "", name); return name }
    FILENAME ~ /status$/ { if ($2 == "installed") installed[$1] = 1; next }
    /^[^ ]/ { package = bare($0); alternative = 0; next }
    /^ [ |][A-Za-z]*: / {                 # a dependency; "|" joins it to the next one
      if (!alternative) groups[package] = groups[package] ";"
      alternative = substr($0, 2, 1) == "|"
      sub(/^ [ |][A-Za-z]*: /, "")
      groups[package] = groups[package] " " bare($0)
      next
    }
    /^    [^ ]/ { groups[package] = groups[package] " " bare($0) }   # a provider of the last one
    END {
      n = split(roots, queue, " ")
      for (i = 1; i <= n; i++) seen[queue[i]] = 1
      for (i = 1; i <= n; i++) {
        if (!(queue[i] in installed)) print queue[i] > "/dev/stderr"
        print queue[i]
        g = split(groups[queue[i]], group, ";")
        for (j = 2; j <= g; j++) {
          m = split(group[j], member, " ")
          for (k = 1; k <= m; k++)
            if ((member[k] in installed) && !(member[k] in seen)) { seen[member[k]] = 1; queue[++n] = member[k] }
        }
      }
    }' "$work/status" "$work/depends" 2> "$work/absent" | sort -u
}

# --- What the build and the tests use ------------------------------------------

# Files opened and programs run, from an strace log: "path<TAB>user".
traced_files() {  # $1 = log, $2 = what ran
  awk -v what="$2" '
    match($0, /^[0-9]+ execve\("[^"]*"/) { pid = $1; program[pid] = substr($2, 8, length($2) - 9)
                                           print program[pid] "\t" what ": run"; next }
    match($0, /^[0-9]+ openat\(AT_FDCWD, "\/[^"]*"/) {
      path = substr($0, RSTART, RLENGTH); sub(/^[0-9]+ openat\(AT_FDCWD, "/, "", path); sub(/"$/, "", path)
      print path "\t" what ": opened by " ($1 in program ? program[$1] : "a child process")
    }' "$1"
}

# A clean configure into a scratch folder, traced, and what its cache found.
configure_used() {  # $1 = name, then the configure's arguments
  local name=$1; shift
  local folder="$work/configure-$name"
  if ! strace -f -qq --seccomp-bpf -e trace=openat,execve -e status=successful -e signal=none \
      -o "$work/$name.strace" "$@" -B "$folder" >"$work/$name.out" 2>&1; then
    log "the $name configure failed:"; cat "$work/$name.out" >&2; exit 1
  fi
  traced_files "$work/$name.strace" "configure ($name)"
  sed -n 's/^\([A-Za-z0-9_]*\):FILEPATH=\(\/.*\)$/\2\t\1 of the configure ('"$name"')/p' "$folder/CMakeCache.txt"
  rm -rf "$folder"
}

# Headers compiled with and programs run by the build steps of a build folder.
build_used() {  # $1 = build folder
  [ -f "$1/build.ninja" ] || { log "no $1/build.ninja: run ./test.sh first"; exit 1; }
  ninja -C "$1" -t deps | awk -v folder="$1" '
    /^[^ ]/ { target = $1; sub(/:$/, "", target); next }
    /^    \// { print $1 "\theader of " folder "/" target }'
  # The first word of each command and of each "&&", ";" or "|" part; cd is the shell's.
  ninja -C "$1" -t commands | awk -v folder="$1" '
    {
      n = split($0, part, /(&&|\|\||;|\|)/)
      for (i = 1; i <= n; i++) {
        split(part[i], word, " ")
        w = 1
        while (word[w] ~ /^[A-Za-z_][A-Za-z0-9_]*=/) w++   # environment settings
        if (word[w] == "cd" || word[w] == "") continue
        print word[w] "\t" folder
      }
    }' | sort -u | while IFS=$'\t' read -r program folder; do
      path=$(command -v "$program" 2>/dev/null) || continue
      if [[ "$path" == /* ]]; then printf '%s\tbuild step of %s\n' "$path" "$folder"; fi
    done
}

# Shared libraries loaded by the programs and libraries of the given folders.
libraries_used() {  # folders
  find "$@" -type f \( -perm -u+x -o -name '*.so*' \) 2>/dev/null | while read -r file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    ldd "$file" 2>/dev/null | awk -v file="$file" '
      / => not found/ { print "(not found) " $1 "\tloaded by " file; next }
      / => \// { print $3 "\tloaded by " file; next }
      /^\t\// { print $1 "\tloaded by " file }'
  done
}

# Programs the test suite starts: the suite under strace, its results ignored
# (test.sh judged them); only successful starts count.
tests_used() {
  local jobs
  jobs=$(nproc)
  strace -f -qq --seccomp-bpf -e trace=execve -e status=successful -e signal=none -o "$work/tests.strace" \
    ctest --test-dir "$build" -j "$jobs" --timeout 300 > "$work/tests.out" 2>&1 ||
    log "some tests failed under strace (see ./test.sh); their programs are counted all the same"
  traced_files "$work/tests.strace" "tests"
}

started=$SECONDS
provided_packages > "$work/provided"
if [ -s "$work/absent" ]; then
  log "listed in scripts/packages.sh but not installed (run ./test.sh first): $(tr '\n' ' ' < "$work/absent")"
  exit 1
fi
{
  configure_used build cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  CC=clang CXX=clang++ configure_used fuzz cmake -S . -G Ninja -DTREVLO_FUZZ=ON
  build_used "$build"
  build_used "$fuzz_build"
  libraries_used "$build/dist" "$build/tests" "$fuzz_build/fuzz"
  if [ "$run_tests" = 1 ]; then tests_used; fi
} > "$work/used-all"
grep '^(not found)' "$work/used-all" > "$work/not-found" || true
grep -v '^(not found)' "$work/used-all" | map_to_packages > "$work/packages-used"

# Each package used and not provided, with up to five of the files and users.
awk -F'\t' '
  FNR == NR { provided[$1] = 1; next }
  !($1 in provided) {
    if (!($1 in count)) order[++packages] = $1
    if (++count[$1] <= 5) uses[$1] = uses[$1] "\n    " $2 "  (" $3 ")"
  }
  END {
    for (i = 1; i <= packages; i++) {
      p = order[i]
      printf "  %s%s%s\n", p, uses[p], count[p] > 5 ? "\n    ... and " count[p] - 5 " more" : ""
    }
  }' "$work/provided" "$work/packages-used" > "$work/missing"

status=0
if [ -s "$work/missing" ]; then
  log "these packages are used but neither listed in scripts/packages.sh nor brought by what it lists:"
  cat "$work/missing" >&2
  status=1
fi
if [ -s "$work/not-found" ]; then
  log "libraries that programs of the build need and that are not installed:"
  sed 's/^(not found) /  /; s/\t/  (/; s/$/)/' "$work/not-found" | sort -u >&2
  status=1
fi
[ "$status" = 0 ] && log "ok: $(cut -f1 "$work/packages-used" | sort -u | wc -l) packages used, all provided by the lists ($((SECONDS - started)) s)"
exit "$status"
