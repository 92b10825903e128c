#!/usr/bin/env bash
# Start-up of Quorvel.exe to its finished globe on the screen, under wine64
# with a warm wineserver and a running desktop, measured from outside, with
# the floor beside it: a trivial Win32 program that fills a full-screen
# window (bench/floor_window.c), started the same way.
#   bench/viewer_startup.sh [WIN64_TREE] [RUNS] [VIEWER] [BEFORE]
# WIN64_TREE (default build/win64) holds Quorvel.exe and wintool.exe; VIEWER
# (default the tree's Quorvel.exe) is the program timed, so that another
# build can be timed in the same set-up.  With BEFORE, another build of the
# viewer, each run times that one too, and the median of the paired
# differences between the two is printed: within one set-up and one
# stretch of time, two builds compare far more steadily than in two runs
# of the script.  The run
# uses the end-to-end tests' display, prefix and work folder there, so do not
# run it while those tests run on the same tree.
#
# Each run starts the viewer full screen on a 1280x1100 display (a globe of
# 1023 pixels, the largest) with the built-in images and a start-up macro
# that waits for the first drawing, holds it two seconds and closes.  A
# small X client (bench/screen_poll.c, built here with the C compiler)
# starts the viewer and reads rows of the screen until it ends: the time
# from the start to the first appearance of the picture that stayed is the
# start-up.  Wine ends its desktop process a moment after the last program
# has gone and starts it again with the next, which costs every start
# about a quarter of a second that a Windows desktop never charges; a
# holding process (the floor program's "hold") keeps it running.  The
# viewer and the floor alternate; the medians, every run and the median of
# the pairwise differences (the viewer's own start) are printed.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
tree=${1:-$here/../build/win64}
runs=${2:-10}
viewer=$(realpath "${3:-$tree/Quorvel.exe}")
export E2E_SCREEN=1280x1100x24
. "$here/../tests/e2e/harness.sh"

e2e_start "$tree"
trap e2e_stop EXIT
dir=$E2E_WORK/startup
mkdir -p "$dir"
cp "$viewer" "$dir/Quorvel.exe"
before=${4:+$(realpath "$4")}
[ -z "$before" ] || cp "$before" "$dir/Before.exe"
poll=$dir/screen_poll
cc -O2 -o "$poll" "$here/screen_poll.c" -lX11 || { echo "viewer_startup: cannot build screen_poll" >&2; exit 1; }
x86_64-w64-mingw32-gcc -O2 -mwindows -o "$dir/floor.exe" "$here/floor_window.c" ||
    { echo "viewer_startup: cannot build floor_window" >&2; exit 1; }
printf ';\nwait redraw +0:0:30\nquery diameter\nwait +0:0:2\nclose\n' >"$dir/drawn.qvm"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Milliseconds from start to the finished globe on the screen.
run_ms() {
    (cd "$dir" && exec "$poll" 0 1100 -- sh -c "exec '$E2E_WINE' ${1:-Quorvel}.exe MACRO drawn.qvm FULLSCREEN >out.txt 2>&1")
}
floor_ms() {
    (cd "$dir" && exec "$poll" 0 1100 -- sh -c "exec '$E2E_WINE' floor.exe >/dev/null 2>&1")
}

(cd "$dir" && exec "$E2E_WINE" floor.exe hold >/dev/null 2>&1) &
holder=$!
trap 'kill $holder 2>/dev/null; e2e_stop' EXIT
sleep 3             # the desktop process is up

run_ms >/dev/null   # the first start after the server came up is slower
sleep 2             # the ended process lingers a little
[ -z "$before" ] || { run_ms Before >/dev/null; sleep 2; }
diameter=$(grep -a '^DIAMETER' "$dir/out.txt" | tr -d '\r')
[ "$diameter" = "DIAMETER 1023" ] || { echo "viewer_startup: the globe is not 1023 pixels ($diameter)" >&2; exit 1; }
shown=(); floors=(); own=(); befores=(); gained=()
for _ in $(seq "$runs"); do
    v=$(run_ms); sleep 2
    f=$(floor_ms); sleep 2
    shown+=("$v"); floors+=("$f"); own+=($((v - f)))
    if [ -n "$before" ]; then
        b=$(run_ms Before); sleep 2
        befores+=("$b"); gained+=($((b - v)))
    fi
done
s=$(printf '%s\n' "${shown[@]}" | median)
f=$(printf '%s\n' "${floors[@]}" | median)
o=$(printf '%s\n' "${own[@]}" | median)
echo "start to the finished 1023-pixel globe on the screen: median $s ms (${shown[*]}) (goal 300 ms)"
echo "the floor program's full-screen window: median $f ms (${floors[*]})"
echo "the viewer's own part, median of the paired differences: $o ms"
if [ -n "$before" ]; then
    echo "the viewer before: median $(printf '%s\n' "${befores[@]}" | median) ms (${befores[*]})"
    echo "before minus now, median of the paired differences: $(printf '%s\n' "${gained[@]}" | median) ms"
fi
