#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the test programs
# under ctest, the Debian packages of the build, a client build without Qt,
# then the fuzzers (clang, sanitizers) for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

# The Windows programs (mingw-w64) in build/win64, tested under Wine in a
# prefix of their own; the Linux tests that cross between the platforms run
# them too. The Wine server and the prefix's services (a first program
# starts them) run for the whole of both suites: started by a test they would
# outlive it and hold ctest's output pipe.
windows=0
scripts/windows-build.sh build/win64 && windows=1 || [ $? -eq 2 ]
if [ "$windows" = 1 ]; then
  export WINEPREFIX=$PWD/build/win64/wine WINEDEBUG=-all
  wineserver -p
  trap 'wineserver -k || true' EXIT
  wine cmd.exe /c rem </dev/null >/dev/null 2>&1
fi
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
if [ "$windows" = 1 ]; then
  start=$(date +%s)
  ctest --test-dir build/win64 --output-on-failure -j "$jobs" --timeout 300
  echo "Windows tests under Wine: $(( $(date +%s) - start )) s"
  wineserver -k || true
  trap - EXIT
fi
scripts/check-debian-packages.sh build

# The client alone, without Qt and the manager: its programs and the tests
# that run them (the other tests, and the benchmarks' quick runs, are the same
# code as in build/).
cmake -S . -B build-client -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DTREVLO_BUILD_MANAGER=OFF >/dev/null
cmake --build build-client -j "$jobs" --target TrevloInventory HostFacts HostInfo Smbview Ingestor TrevloSetup \
      TrevloFirmware agent_program_tests hostfacts_tests smbios_tests ingestor_tests ingestor_tree_tests packaging_tests \
      program_options_tests
ctest --test-dir build-client --output-on-failure -j "$jobs" --timeout 300 --exclude-regex '_NOT_BUILT$|^bench_'

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTREVLO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
