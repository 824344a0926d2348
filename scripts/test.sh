#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build with
# the end-to-end tests in an X server, then the headless tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the SDL host's tests under
# ThreadSanitizer, the fuzz targets, and the Debian package built and checked.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGLINTO_SDL=OFF -DGLINTO_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs" -LE e2e)
# The SDL host's tests under ThreadSanitizer: its display and signal threads
# against the program's (the tests choose dummy drivers and the suppressions).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLINTO_TSAN=ON >/dev/null
cmake --build build-tsan -j"$jobs" --target sdl_tests
(cd build-tsan && ctest --output-on-failure -j"$jobs" -L sdl)
# The fuzz targets under libFuzzer (clang), each for a bounded time; the
# long run is bench/fuzz/run.sh.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTO_SDL=OFF \
  -DGLINTO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_level_file fuzz_hiscores fuzz_editor_load fuzz_game fuzz_set_import
(cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)
# The Debian package, built from a clean copy and checked (its files, lintian).
./scripts/package.sh
echo "All tests passed."
