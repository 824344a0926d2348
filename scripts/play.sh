#!/usr/bin/env bash
# Installs what building and playing need, builds the programs (no tests),
# and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/bin/Glinto "$@"
