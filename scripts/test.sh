#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: first the normal build, then the sanitiser build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== tests (release build)"
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILBO_BENCH=ON -DQUILBO_WERROR=ON
echo "== tests (address and undefined-behaviour sanitisers)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILBO_SANITIZE=ON -DQUILBO_BENCH=OFF -DQUILBO_WERROR=ON
