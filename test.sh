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
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
scripts/check-debian-packages.sh build

# The client alone, without Qt and the manager: its programs and the tests
# that run them (the other tests are the same code as in build/).
cmake -S . -B build-client -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DTREVLO_BUILD_MANAGER=OFF >/dev/null
cmake --build build-client -j "$jobs" --target TrevloInventory HostFacts HostInfo Smbview Ingestor TrevloSetup \
      TrevloFirmware agent_program_tests hostfacts_tests smbios_tests ingestor_tests ingestor_tree_tests packaging_tests \
      program_options_tests
ctest --test-dir build-client --output-on-failure -j "$jobs" --timeout 300 --exclude-regex '_NOT_BUILT$'

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTREVLO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
