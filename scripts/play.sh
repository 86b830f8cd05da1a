#!/usr/bin/env bash
# Installs what the game needs, builds it in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF
cmake --build build/release --target pelmora
exec build/release/app/pelmora
