#!/usr/bin/env bash
# Checks that scripts/packages.sh names every Debian package the build and
# the tests use. A package counts as provided when it is in the dependency
# closure of BUILD_PACKAGES and TEST_PACKAGES (no Recommends, as
# install-deps.sh installs) or is part of every Debian system (Priority
# required, Essential). "Used" means a file of the package is
#   - opened or run by a clean configure of the build and of the fuzz build
#     (what a failed probe of it opened does not count), or found by the
#     project's own find_program/find_file/find_library;
#   - a header the build compiled with, a program its build steps run or a
#     file they name (ninja's recorded dependencies and commands of build/
#     and build-fuzz/);
#   - a shared library that a program of build/dist, build/tests or the fuzz
#     build loads (ldd);
#   - a program that the test suite starts or a file it opens (ctest under
#     strace).
# Run it after ./test.sh, which leaves both build folders and installs the
# lists. Exit 0 when nothing is missing, 1 with each missing package and
# what used it. "--self-test" checks only the file-to-package mapping;
# "--no-tests" leaves out the test suite run.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/packages.sh
source scripts/packages.sh

build=build
fuzz_build="build-fuzz"
run_tests=1
self_test=0
for argument in "$@"; do
  case "$argument" in
    --self-test) self_test=1 ;;
    --no-tests) run_tests=0 ;;
    *) echo "usage: $0 [--self-test | --no-tests]" >&2; exit 2 ;;
  esac
done

# Files read on the way whether or not their package is there, with no effect
# on what is built or tested: the C library's table of locale names, read
# whenever a program sets a locale by name (no locale of those names is
# installed by the lists).
ignored_files=(/usr/share/locale/locale.alias)
# Files of this machine's own set-up, read by whatever is installed: the name
# service modules that nsswitch.conf names (groupadd and useradd load them),
# and the units that systemd-analyze reads besides the one it verifies.
ignored_patterns='^/(usr/)?lib/x86_64-linux-gnu/libnss_[a-z0-9_]+[.]so[.]2$|^/(usr/)?lib/systemd/system/|^/etc/systemd/'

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
  local _
  for _ in $(seq 40); do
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
    # A diverted path is the diverting package'"'"'s; where it was moved to, the others'"'"'.
    function own(path,   c, from, n, i) {
      c = canonical(path)
      if (c in divertedTo) { if (divertedBy[c] != "") found[divertedBy[c]] = 1; return }
      from = (c in movedFrom) ? movedFrom[c] : ""
      n = split(from != "" ? owners[from] : owners[c], owner, " ")
      for (i = 1; i <= n; i++)
        if (from == "" || owner[i] != divertedBy[from]) found[owner[i]] = 1
    }
    FILENAME ~ /diversions$/ { divertedTo[canonical($1)] = canonical($2); divertedBy[canonical($1)] = $3
                               movedFrom[canonical($2)] = canonical($1); next }
    FILENAME ~ /owners$/ { owners[$1] = owners[$1] " " $2; next }
    FILENAME ~ /stat$/ { type[$2] = $1; next }
    FILENAME ~ /steps$/ { step[$1] = $2; next }
    FILENAME ~ /real$/ { real[$1] = $2; next }
    {
      path = $1
      if (!(path in type) || type[path] == "directory" || (real[path] in type && type[real[path]] == "directory")) next
      delete found; steps = 0
      for (p = path; p != "" && steps++ < 40; p = step[p]) own(p)
      own(real[path])
      for (p in found) print p "\t" path "\t" $2
    }' "$work/diversions" "$work/owners" "$work/stat" "$work/steps" "$work/real" "$work/used" | sort -u
}

if [ "$self_test" = 1 ]; then
  # Each case maps its paths in one run, as the check does, and expects
  # each of them to map to the same packages.
  expect() {  # the expected packages, then the paths
    local expected=$1 path mapped; shift
    printf '%s\tself-test\n' "$@" | map_to_packages > "$work/self-test"
    for path in "$@"; do
      mapped=$(awk -F'\t' -v path="$path" '$2 == path { print $1 }' "$work/self-test" | sort | paste -sd ' ')
      if [ "$mapped" = "$expected" ]; then log "ok: $path -> '$expected'"
      else log "FAILED: $path -> '$mapped', expected '$expected'"; failed=1; fi
    done
  }
  failed=0
  # Merged /usr: dash's list names /bin/sh, a link to dash that dash diverts;
  # libc6's list names /lib/..., reached as /usr/lib/... too.
  expect dash /usr/bin/sh /bin/sh
  expect libc6 /lib/x86_64-linux-gnu/libc.so.6 /usr/lib/x86_64-linux-gnu/libc.so.6 /lib64/ld-linux-x86-64.so.2
  # Links: /usr/bin/c++ -> /etc/alternatives/c++ -> /usr/bin/g++ (of g++)
  # -> x86_64-linux-gnu-g++-12 (of g++-12), each step a file of a package.
  expect "g++ g++-12" /usr/bin/c++
  # Folders and files of no package count for nothing.
  expect "" /usr/bin "$PWD/scripts/packages.sh" /proc/self/status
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
    # First pass: the processes that failed; what a failed probe opened does not count.
    FNR == NR { if ($0 ~ /^[0-9]+ +\+\+\+ (exited with [1-9]|killed by)/) failed[$1] = 1; next }
    {
      pid = $1; call = $0; sub(/^[0-9]+ +/, "", call)
      if (!match(call, /^(execve\(|openat\(AT_FDCWD, )"\/[^"]*"/)) next
      path = substr(call, 1, RLENGTH - 1); sub(/^[^"]*"/, "", path)
      if (call ~ /^execve/) { program[pid] = path; print path "\t" what ": run" }
      else if (!(pid in failed)) print path "\t" what ": opened by " (pid in program ? program[pid] : "a child process")
    }' "$1" "$1"
}

# A clean configure into a scratch folder, traced, and what its cache found.
configure_used() {  # $1 = name, then the configure's arguments
  local name=$1; shift
  local folder="$work/configure-$name"
  # LC_ALL=C: the locale files the C library looks up for a user's language are not the build's.
  if ! LC_ALL=C strace -f -q --seccomp-bpf -e trace=openat,execve -e status=successful -e signal=none \
      -o "$work/$name.strace" "$@" -B "$folder" >"$work/$name.out" 2>&1; then
    log "the $name configure failed:"; cat "$work/$name.out" >&2; exit 1
  fi
  traced_files "$work/$name.strace" "configure ($name)"
  # What the project's own find_program/find_file/find_library calls found:
  # those look with stat and leave no trace (a name built of variables
  # counts from its first one on).
  find . -path './build*' -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 | xargs -0 -r cat |
    grep -oE 'find_(program|file|library)\( *[A-Za-z0-9_]+' | sed 's/.*( *//' | sort -u > "$work/lookups"
  awk -F'\t' -v name="$name" '
    FNR == NR { lookup[$0] = 1; next }
    match($0, /^[A-Za-z0-9_]+:FILEPATH=\//) {
      variable = substr($0, 1, index($0, ":") - 1)
      for (prefix in lookup) if (index(variable, prefix) == 1) { print substr($0, RLENGTH) "\t" variable " of the configure (" name ")"; break }
    }' "$work/lookups" "$folder/CMakeCache.txt"
  rm -rf "$folder"
}

# Headers compiled with and programs run by the build steps of a build folder.
build_used() {  # $1 = build folder
  [ -f "$1/build.ninja" ] || { log "no $1/build.ninja: run ./test.sh first"; exit 1; }
  ninja -C "$1" -t deps | awk -v folder="$1" '
    /^[^ ]/ { target = $1; sub(/:$/, "", target); next }
    /^    \// { print $1 "\theader of " folder "/" target }'
  # Every absolute path in a command (compilers, tools, libraries linked), and
  # the program of each part of a command line that names it bare.
  ninja -C "$1" -t commands | awk -v folder="$1" '
    {
      n = split($0, part, /(&&|\|\||;|\|)/)
      for (i = 1; i <= n; i++) {
        m = split(part[i], word, " ")
        w = 1
        while (word[w] ~ /^[A-Za-z_][A-Za-z0-9_]*=/) w++   # environment settings
        if (word[w] != "cd" && word[w] != "" && word[w] !~ /\//) print "bare\t" word[w]
        for (; w <= m; w++) { gsub(/^["\047]|["\047]$/, "", word[w]); if (word[w] ~ /^\//) print "path\t" word[w] }
      }
    }' | sort -u | while IFS=$'\t' read -r kind program; do
      if [ "$kind" = bare ]; then program=$(command -v "$program" 2>/dev/null) || continue; fi
      if [[ "$program" == /* ]]; then printf '%s\tbuild step of %s\n' "$program" "$1"; fi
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

# The interpreters of the scripts among the programs run ("path<TAB>user"
# lines on standard input): the kernel starts them without an execve of their own.
interpreters() {
  local script line interpreter argument
  awk -F'\t' '$2 ~ /: run$|^build step/ && !seen[$1]++' | while IFS=$'\t' read -r script _; do
    if [ ! -f "$script" ] || [ "$(head -c 2 "$script" 2>/dev/null)" != '#!' ]; then continue; fi
    read -r line < "$script" || true
    read -r interpreter argument _ <<< "${line#\#!}"
    if [ "${interpreter##*/}" = env ] && [ -n "$argument" ]; then
      printf '%s\tinterpreter (env) of %s\n' "$interpreter" "$script"
      interpreter=$(command -v "$argument") || continue
    fi
    printf '%s\tinterpreter of %s\n' "$interpreter" "$script"
  done
}

# Programs the test suite starts and files it opens: the suite under strace,
# its results ignored (test.sh judged them).
tests_used() {
  local jobs
  jobs=$(nproc)
  strace -f -q --seccomp-bpf -e trace=openat,execve -e status=successful -e signal=none -o "$work/tests.strace" \
    ctest --test-dir "$build" -j "$jobs" --timeout 300 > "$work/tests.out" 2>&1 ||
    log "some tests failed under strace (see ./test.sh); what they started still counts"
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
interpreters < "$work/used-all" > "$work/used-interpreters"
cat "$work/used-interpreters" >> "$work/used-all"
grep '^(not found)' "$work/used-all" > "$work/not-found" || true
printf '%s\n' "${ignored_files[@]}" > "$work/ignored"
grep -v '^(not found)' "$work/used-all" |
  awk -F'\t' -v patterns="$ignored_patterns" '
    FNR == NR { ignored[$0] = 1; next }
    !($1 in ignored) && $1 !~ patterns && !seen[$1]++' "$work/ignored" - | map_to_packages > "$work/packages-used"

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
      printf "  %s%s%s\n", p, uses[p], (count[p] > 5 ? "\n    ... and " count[p] - 5 " more" : "")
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
