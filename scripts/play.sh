#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILBO_TESTS=OFF -DQUILBO_BENCH=OFF >/dev/null
cmake --build build --target quilbo
exec ./build/quilbo "$@"
