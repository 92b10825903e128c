#!/usr/bin/env bash
# Start-up of Quorvel.exe to its first complete globe, under wine64 with a
# warm wineserver.
#   bench/viewer_startup.sh [WIN64_TREE] [RUNS]
# WIN64_TREE (default build/win64) holds Quorvel.exe and wintool.exe; the run
# uses the end-to-end tests' display, prefix and work folder there, so do not
# run it while those tests run on the same tree.
#
# Each run starts the viewer full screen on a 1280x1100 display (a globe of
# 1023 pixels, the largest) with the built-in images and a start-up macro.
# Runs alternate between a macro that waits for the first drawing and then
# closes, and one that closes at once; the difference of the medians is the
# time from start to the first complete globe, beyond what starting and
# ending a Wine process costs anyway.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
tree=${1:-$here/../build/win64}
runs=${2:-10}
export E2E_SCREEN=1280x1100x24
. "$here/../tests/e2e/harness.sh"

e2e_start "$tree"
trap e2e_stop EXIT
dir=$E2E_WORK/startup
mkdir -p "$dir"
cp "$E2E_BUILD/Quorvel.exe" "$dir/"
printf ';\nwait redraw +0:0:30\nquery diameter\nclose\n' >"$dir/drawn.qvm"
printf ';\nclose\n' >"$dir/closed.qvm"

# Milliseconds from start to the end of the process.
run_ms() {  # MACRO
    local t0 t1
    t0=$(date +%s%N)
    (cd "$dir" && exec "$E2E_WINE" Quorvel.exe MACRO "$1" FULLSCREEN >out.txt 2>&1)
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

run_ms drawn.qvm >/dev/null   # the first start after the server came up is slower
diameter=$(grep -a '^DIAMETER' "$dir/out.txt" | tr -d '\r')
[ "$diameter" = "DIAMETER 1023" ] || { echo "viewer_startup: the globe is not 1023 pixels ($diameter)" >&2; exit 1; }
drawn=() closed=()
for _ in $(seq "$runs"); do
    drawn+=("$(run_ms drawn.qvm)")
    closed+=("$(run_ms closed.qvm)")
done
d=$(printf '%s\n' "${drawn[@]}" | median)
c=$(printf '%s\n' "${closed[@]}" | median)
echo "start and close:                 median $c ms (${closed[*]})"
echo "start, first globe, close:       median $d ms (${drawn[*]})"
echo "start to first 1023-pixel globe: $((d - c)) ms (goal 300 ms)"
