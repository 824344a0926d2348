#!/usr/bin/env bash
# Installs what is missing, builds (warnings are errors), and runs every
# test, in four stages; docs/testing.md says what each checks.
#   build     GCC, warnings as errors: every test, the end-to-end tests
#             against the real programs side by side, each on its own X server
#   sanitize  one clang build with AddressSanitizer, UndefinedBehaviorSanitizer
#             and libFuzzer: the headless tests again, and each fuzz target
#             for a bounded time (the long run is bench/fuzz/run.sh)
#   tsan      the SDL host's tests under ThreadSanitizer
#   package   the Debian package, built from a clean copy and checked
# Prints the time of each stage at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
jobs=$(nproc)

# Every compile goes through ccache, the install test's and the package's
# too (CMake takes the launcher from the environment when a build folder is
# first configured). Paths are hashed relative to this clone, and the
# folder a compile runs in not at all, so another clone of the same code
# finds the objects this one made.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
configure() { cmake -S . -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DGLINTO_WERROR=ON "$@" >/dev/null; }

build() {
  configure -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
  cmake --build build -j"$jobs"
  (cd build && ctest --output-on-failure -j"$jobs")
}

# clang instruments every library for both sanitizers and for libFuzzer's
# coverage; the tests link them as they are, the fuzz targets with libFuzzer.
sanitize() {
  configure -B build-sanitize -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTO_SDL=OFF \
    -DGLINTO_SANITIZE=ON -DGLINTO_FUZZ=ON
  cmake --build build-sanitize -j"$jobs"
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -LE e2e)
}

# The SDL host's display and signal threads against the program's (the
# tests choose dummy drivers and the suppressions).
tsan() {
  configure -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLINTO_TSAN=ON
  cmake --build build-tsan -j"$jobs" --target sdl_tests
  (cd build-tsan && ctest --output-on-failure -j"$jobs" -L sdl)
}

# Its build leaves the tests out: they have just passed on this very
# source, under the sanitizers too. A distribution's build runs them.
package() { DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" ./scripts/package.sh; }

took=()
for stage in build sanitize tsan package; do
  echo "== $stage"
  start=$SECONDS
  "$stage"
  took+=("$(printf '%-9s %4d s' "$stage" $((SECONDS - start)))")
done
printf '%s\n' "${took[@]}"
echo "All tests passed."
