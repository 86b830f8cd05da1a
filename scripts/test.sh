#!/usr/bin/env bash
# Installs what the tests need, checks the tree's format (a test holds its includes
# to its map), builds everything and runs every test, runs clang-tidy over the
# product code, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for a bounded time (FUZZ_SECONDS,
# here 20 unless set: the whole run stays within its time on a fresh machine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Format"
bash scripts/check-format.sh

echo "== Tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TEST_HOOKS=ON
cmake --build build/test -j"$jobs"
# clang-tidy reads the same build and runs while the tests do: much of the
# suite waits on windows and clocks, and the machine's cores would stand idle.
setsid bash scripts/check-tidy.sh build/test > build/test/clang-tidy.log 2>&1 &
tidy=$!
trap 'kill -- -"$tidy" 2>/dev/null || true' EXIT
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== clang-tidy"
tidy_status=0
wait "$tidy" || tidy_status=$?
trap - EXIT
cat build/test/clang-tidy.log
if [ "$tidy_status" -ne 0 ]; then exit "$tidy_status"; fi

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON \
      -DPELMORA_TEST_HOOKS=ON -DPELMORA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build/asan -j"$jobs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== Fuzzers"
FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh
