#!/usr/bin/env bash
# Start-up of the game against the floor: process start to the first painted
# frame of the board, and peak memory, on an Xvfb display, with fresh player
# folders. Needs a build with -DPELMORA_TEST_HOOKS=ON (the game then ends after
# its first frame when PELMORA_QUIT_AFTER_FIRST_PAINT is set).
#   bench/measure-startup.sh BUILD_DIR [PAIRS]
# The two programs run in pairs, one right after the other and in turns first, so
# that the load of a shared machine falls on both alike; the ratios are of the
# medians. The shared libraries each one loads are counted in a run of their own.
set -euo pipefail
if [ -z "${PELMORA_ON_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env PELMORA_ON_XVFB=1 bash "$0" "$@"
fi
build=${1:?build directory}
pairs=${2:-20}
game=$build/app/pelmora
floor=$build/bench/startup_floor

# One run: "milliseconds peak-KiB" on stdout.
run_once() {
    local program=$1 home start end peak
    home=$(mktemp -d)
    start=$(date +%s%N)
    peak=$(XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data PELMORA_QUIT_AFTER_FIRST_PAINT=1 \
           /usr/bin/time -f '%M' "$program" 2>&1 >/dev/null | tail -n 1)
    end=$(date +%s%N)
    rm -rf "$home"
    echo "$(( (end - start) / 1000000 )) $peak"
}

# The shared libraries the dynamic loader maps in one run, dlopen'ed ones included.
libraries() {
    local program=$1 home count
    home=$(mktemp -d)
    count=$(XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data PELMORA_QUIT_AFTER_FIRST_PAINT=1 \
            LD_DEBUG=files "$program" 2>&1 >/dev/null | grep -c 'generating link map' || true)
    rm -rf "$home"
    echo "$count"
}

median() {
    sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

floor_runs=()
game_runs=()
for pair in $(seq "$pairs"); do
    if (( pair % 2 )); then
        floor_runs+=("$(run_once "$floor")")
        game_runs+=("$(run_once "$game")")
    else
        game_runs+=("$(run_once "$game")")
        floor_runs+=("$(run_once "$floor")")
    fi
done

floor_ms=$(printf '%s\n' "${floor_runs[@]}" | cut -d' ' -f1 | median)
game_ms=$(printf '%s\n' "${game_runs[@]}" | cut -d' ' -f1 | median)
floor_kib=$(printf '%s\n' "${floor_runs[@]}" | cut -d' ' -f2 | median)
game_kib=$(printf '%s\n' "${game_runs[@]}" | cut -d' ' -f2 | median)
floor_libs=$(libraries "$floor")
game_libs=$(libraries "$game")

awk -v pairs="$pairs" -v fms="$floor_ms" -v gms="$game_ms" -v fk="$floor_kib" -v gk="$game_kib" \
    -v fl="$floor_libs" -v gl="$game_libs" 'BEGIN {
    printf "%d pairs, medians\n", pairs
    printf "floor: %d ms, peak memory %.1f MiB, %d libraries\n", fms, fk / 1024, fl
    printf "game:  %d ms, peak memory %.1f MiB, %d libraries\n", gms, gk / 1024, gl
    printf "game / floor: time %.2f, peak memory %.2f\n", gms / fms, gk / fk
}'
