#!/usr/bin/env bash
# Start-up of the game against the floor: process start to the first painted
# frame of the board, and peak memory, on an Xvfb display, with fresh player
# folders. Needs a build with -DPELMORA_TEST_HOOKS=ON (the game then ends after
# its first frame when PELMORA_QUIT_AFTER_FIRST_PAINT is set).
#   bench/measure-startup.sh BUILD_DIR [RUNS]
set -euo pipefail
if [ -z "${PELMORA_ON_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env PELMORA_ON_XVFB=1 bash "$0" "$@"
fi
build=${1:?build directory}
runs=${2:-20}
game=$build/app/pelmora
floor=$build/bench/startup_floor

measure() {
    local program=$1 times=() peaks=()
    for _ in $(seq "$runs"); do
        home=$(mktemp -d)
        start=$(date +%s%N)
        peak=$(XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data PELMORA_QUIT_AFTER_FIRST_PAINT=1 \
               /usr/bin/time -f '%M' "$program" 2>&1 >/dev/null | tail -n 1)
        end=$(date +%s%N)
        rm -rf "$home"
        times+=("$(( (end - start) / 1000000 ))")
        peaks+=("$peak")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "median %d ms", a[int((NR+1)/2)]}'
    printf '%s\n' "${peaks[@]}" | sort -n | awk '{a[NR]=$1} END {printf ", peak memory %.1f MiB\n", a[int((NR+1)/2)]/1024}'
}

echo "floor: $(measure "$floor")"
echo "game:  $(measure "$game")"
