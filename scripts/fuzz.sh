#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz and runs each for FUZZ_SECONDS
# (default 60) from a copy of its committed seed corpus, as many at once as the
# machine has cores. Inputs that crash a target are written to
# build/fuzz/artifacts/; any crash fails the script.
# FUZZ_TARGETS limits the run to some targets (names as in tests/fuzz/corpus);
# FUZZ_BUILD_DIR puts the build elsewhere. A target's dictionary of tokens in
# tests/fuzz/dict/ is used when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
# What the game keeps for its whole run by design (its modules) is no leak.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0}

if ! command -v clang++ >/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

targets=${FUZZ_TARGETS:-$(cd tests/fuzz/corpus && ls)}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMORA_FUZZ=ON -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets

mkdir -p "$build/artifacts"
# One target a core at a time, each for its whole time: the same fuzzing in less
# time than one after another.
run_target() {
  local target=$1 corpus="$build/corpus/$1" scratch log status=0
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  # Each target gets a folder of its own for the files it writes, in memory when
  # the machine has /dev/shm: the targets that write a file for every input would
  # otherwise wait on the disk.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d -p /dev/shm)
  else
    scratch=$(mktemp -d)
  fi
  log="$build/$target.log"
  local dict=()
  if [ -f "tests/fuzz/dict/$target.dict" ]; then dict=(-dict="$root/tests/fuzz/dict/$target.dict"); fi
  (cd "$scratch" && TMPDIR="$scratch" QT_QPA_PLATFORM=offscreen \
     XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
     "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 \
     -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "${dict[@]}" "$corpus" >"$log" 2>&1) \
    || status=$?
  echo "$status" > "$build/$target.status"
  rm -rf "$scratch"
}

for target in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  echo "== $target: $seconds s"
  run_target "$target" &
done
wait

failed=()
for target in $targets; do
  echo "== $target"
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::new_units_added|SUMMARY|artifact_prefix)' \
    "$build/$target.log" || true
  if [ "$(cat "$build/$target.status" 2>/dev/null || echo 1)" -ne 0 ]; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzz targets that crashed: ${failed[*]} (inputs in $build/artifacts/, logs in $build/*.log)" >&2
  exit 1
fi
echo "Every fuzz target ran $seconds s without a crash."
