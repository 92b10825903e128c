#!/usr/bin/env bash
# The screen-saver launcher under Wine, end to end:
#   tests/saver/saver_e2e.sh WIN64_BUILD_DIR
# An Xvfb display of its own, a private Wine prefix with one persistent
# wineserver, and a stand-in viewer (saver-standin.exe) that records its
# command line and current directory and exits with the code it is told.
# With the real Quorvel.exe beside the launcher, the preview and the
# argument checks of the viewer run as well.
#
# Wine runs every program as administrator, so a launcher that asked for
# more than read access to its key would pass here all the same: the access
# mask is checked by the unit test of the registry read instead.
set -u
build=$(realpath "$1")
src=$(realpath "$(dirname "$0")/../..")
saver=$build/QuorvelSaver.exe
standin=$build/tests/saver/saver-standin.exe
host=$build/tests/saver/saver-preview-host.exe
for f in "$saver" "$standin" "$host"; do
    [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done

. "$src/tests/e2e/harness.sh"
e2e_start "$build" saver-e2e
trap e2e_stop EXIT
WINE=$E2E_WINE
work=$E2E_WORK

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
key='HKLM\Software\Quorvel\Quorvel'
set_exe_path() { "$WINE" reg add "$key" /v exePath /d "$1" /f >/dev/null 2>&1; }
clear_exe_path() { "$WINE" reg delete "$key" /f >/dev/null 2>&1; }
now_ms() { date +%s%3N; }
standin_log() { cat "$work/standin.log" 2>/dev/null | tr -d '\r'; }
# The id of the first window whose title matches, once it is there; empty
# when none came within TRIES looks STEP seconds apart.
window_named() {  # PATTERN TRIES STEP
    local id
    for _ in $(seq "$2"); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && break
        sleep "$3"
    done
    echo "$id"
}
# The full-screen viewer's window (30 s at most).
saver_window() { window_named '^Quorvel$' 600 0.05; }
# When a step's window never comes: the launcher's state, what was on the
# screen, what Wine said, and Wine's own view of its windows and of the
# viewer's threads, kept as NAME-*.txt and NAME.png in the work folder.
report_missing_window() {  # NAME LAUNCHER_PID WHAT
    local name=$1 viewer
    fail "$3; the launcher $(kill -0 "$2" 2>/dev/null && echo running || echo "ended")," \
        "X windows: $(xdotool search --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done |
            grep . | sort -u | tr '\n' '|'); Wine: $(grep -v fixme "$work/$name.out" | tail -3 | tr '\n' '|')"
    import -window root "$work/$name.png" 2>/dev/null
    timeout 30 "$WINE" winedbg --command "info wnd" 2>&1 | tr -d '\r' | grep -v '^  ' >"$work/$name-windows.txt"
    viewer=$(timeout 30 "$WINE" winedbg --command "info process" 2>&1 | tr -d '\r' |
        awk -v q="'Quorvel.exe'" 'index($0, q) { sub(/^[ =]*/, ""); print $1; exit }')
    # "bt all" walks every process; the viewer's threads are kept.
    [ -n "$viewer" ] && timeout 60 "$WINE" winedbg --command "bt all" "0x$viewer" 2>&1 | tr -d '\r' |
        awk '/^Backtracing/ { keep = index($0, "\\Quorvel.exe") > 0 } keep' >"$work/$name-threads.txt"
    echo "kept: $work/$name.out, $name.png, $name-windows.txt, $name-threads.txt" >&2
}

# The launcher's box: dismissed with Return until the launcher has ended.
dismiss_box() { press_until_gone "$1" '^Quorvel cannot be run$' Return 30; }  # LAUNCHER_PID

# 1. No value: the box, exit code 1, nothing started.
clear_exe_path
timeout 60 "$WINE" "$saver" /s >/dev/null 2>&1 &
pid=$!
dismiss_box "$pid" || fail "no value: the box was not shown or not dismissed"
wait "$pid"; rc=$?
[ "$rc" = 1 ] || fail "no value: exit code $rc, expected 1"

# 2. A stand-in viewer in a folder of its own.
mkdir -p "$work/viewer dir"
cp "$standin" "$work/viewer dir/Quorvel.exe"
set_exe_path "$(winpath "$work/viewer dir/Quorvel.exe")"
export QV_STANDIN_LOG
QV_STANDIN_LOG=$(winpath "$work/standin.log")

# Arguments passed whole, the viewer's folder as current directory, and the
# viewer's exit code returned (a viewer that fails is no success).
while read -r code args; do
    rm -f "$work/standin.log"
    QV_STANDIN_EXIT=$code timeout 60 "$WINE" "$saver" $args >/dev/null 2>&1
    rc=$?
    [ "$rc" = "$code" ] || fail "$args: exit code $rc, expected $code"
    line=$(standin_log | grep '^cmdline=')
    case "$line" in
        *QuorvelSaver.exe*" $args") ;;
        *) fail "$args: the viewer's command line was '$line'" ;;
    esac
    cwd=$(standin_log | grep '^cwd=')
    [ "$cwd" = "cwd=$(winpath "$work/viewer dir")" ] || fail "$args: current directory '$cwd'"
done <<'CASES'
0 /s
7 /s
3 /c:1234
0 /c 1234 FULLSCREEN diag
CASES

# The preview does not wait: the launcher ends while the viewer still runs;
# the screen saver does wait.  Told apart by the viewer's last line, not
# by the clock: Wine may take seconds to start a process.
for mode in "/p 1234" "/s"; do
    rm -f "$work/standin.log"
    started=$(now_ms)
    QV_STANDIN_SLEEP_MS=10000 QV_STANDIN_EXIT=5 timeout 60 "$WINE" "$saver" $mode >"$work/launcher.out" 2>&1
    rc=$?
    ended=$(standin_log | grep '^exit=')
    if [ "$mode" = "/s" ]; then
        # Seen once in many runs: 1, the viewer not ended; what the viewer
        # and Wine said is kept for the next time.
        [ "$rc" = 5 ] && [ "$ended" = exit=5 ] ||
            fail "$mode: exit code $rc after $(($(now_ms) - started)) ms with the viewer at '$ended';" \
                "its log: $(standin_log | tr '\n' '|'); Wine: $(grep -v fixme "$work/launcher.out" | tail -3 | tr '\n' '|')"
    else
        [ "$rc" = 0 ] && [ -z "$ended" ] || fail "$mode: exit code $rc with the viewer at '$ended'"
        # The viewer may not have written its first line yet.
        for _ in $(seq 300); do standin_log | grep -q '^cmdline=' && break; sleep 0.1; done
        standin_log | grep -q "cmdline=.* /p 1234" || fail "$mode: the viewer was not started"
        for _ in $(seq 300); do grep -q '^exit=' "$work/standin.log" 2>/dev/null && break; sleep 0.1; done
    fi
done

# A viewer at the root of a drive runs in that root.
cp "$standin" "$WINEPREFIX/drive_c/Quorvel.exe"
set_exe_path 'C:\Quorvel.exe'
rm -f "$work/standin.log"
timeout 60 "$WINE" "$saver" /s >/dev/null 2>&1
cwd=$(standin_log | grep '^cwd=')
[ "$cwd" = 'cwd=C:\' ] || fail "drive root: current directory '$cwd'"

# A path that names no program gets the box and 1.  So does a value that
# names the launcher itself (under another spelling too) or a script:
# started, each would start launchers without end.  The script would leave
# a trace if it ran.
printf '@echo ran> "%s"\r\n' "$(winpath "$work/script.ran")" >"$work/start.bat"
cp "$work/start.bat" "$work/start.cmd"
for value in 'C:\nowhere\Quorvel.exe' "$(winpath "$saver")" "$(winpath "$saver" | tr 'a-z' 'A-Z')" \
    "$(winpath "$work/start.bat")" "$(winpath "$work/start.cmd")"; do
    set_exe_path "$value"
    timeout 60 "$WINE" "$saver" /s >/dev/null 2>&1 &
    pid=$!
    dismiss_box "$pid" || fail "$value: the box was not shown or not dismissed"
    wait "$pid"; rc=$?
    [ "$rc" = 1 ] || fail "$value: exit code $rc, expected 1"
done
[ ! -e "$work/script.ran" ] || fail "a script named by exePath was run"

# The real viewer, once it is built beside the launcher.
if [ -f "$build/Quorvel.exe" ]; then
    real=$work/real
    mkdir -p "$real"
    cp "$build/Quorvel.exe" "$real/"
    set_exe_path "$(winpath "$real/Quorvel.exe")"

    # A preview lives in the host's window as a plain child filling its
    # client area; the launcher does not wait; closing the host ends it.
    timeout 120 "$WINE" "$host" 20000 >"$work/host.out" 2>/dev/null &
    hostpid=$!
    for _ in $(seq 100); do [ -s "$work/host.out" ] && break; sleep 0.1; done
    hwnd=$(head -1 "$work/host.out" | tr -d '\r')
    timeout 60 "$WINE" "$saver" /p "$hwnd" >/dev/null 2>&1
    rc=$?
    # The viewer lives until the host closes: a launcher that waited for it
    # would return only after the host had gone.
    hostalive=no
    kill -0 "$hostpid" 2>/dev/null && hostalive=yes
    [ "$rc" = 0 ] && [ "$hostalive" = yes ] || fail "/p with a host: exit code $rc, host still open: $hostalive"
    wait "$hostpid"
    tr -d '\r' <"$work/host.out" >"$work/host.txt"
    read -r _ cw ch < <(grep '^client ' "$work/host.txt")
    read -r _ _ class style w h < <(grep '^final ' "$work/host.txt")
    [ "$class" = Quorvel ] || fail "/p: no viewer window in the host ($(cat "$work/host.txt" | tr '\n' ' '))"
    if [ -n "${style:-}" ]; then
        [ $((0x$style & 0x50000000)) = $((0x50000000)) ] || fail "/p: style $style is not a visible child"
        [ $((0x$style & 0x00C00000)) = 0 ] || fail "/p: style $style has a caption"
        [ "$w $h" = "$cw $ch" ] || fail "/p: child ${w}x$h, host client ${cw}x$ch"
    fi
    grep -q '^viewer ended' "$work/host.txt" || fail "/p: the viewer did not end with its host"

    # A preview handle that names no window ends the viewer at once.
    for handle in abc 0 "$hwnd"; do
        (cd "$real" && timeout 20 "$WINE" Quorvel.exe /p "$handle" >/dev/null 2>&1)
        rc=$?
        [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "Quorvel.exe /p $handle: exit code $rc, expected a quick failure"
    done

    # The screen saver: full screen, deaf for 3 s, then ended by a move.
    # The viewer counts whole seconds from its window's creation, which
    # comes after the launcher starts and before the window is found: moves
    # made within 2 s of the start are surely early, and 3.5 s after the
    # window is found surely late.
    start=$(now_ms)
    timeout 60 "$WINE" "$saver" /s >"$work/saver.out" 2>&1 &
    pid=$!
    id=$(saver_window)
    found=$(now_ms)
    if [ -z "$id" ]; then
        report_missing_window saver "$pid" "/s: no window"
    else
        xdotool mousemove 100 100 sleep 0.1 mousemove 300 200 sleep 0.1 mousemove 500 400
        early=$(($(now_ms) - start))
        sleep 1
        if [ "$early" -lt 2000 ]; then
            kill -0 "$pid" 2>/dev/null || fail "/s: ended by a move within its first 3 s"
        else
            echo "note: the saver took $early ms to appear; its first 3 s were not tried"
        fi
        geometry=
        for _ in $(seq 50); do
            geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
            [ "$geometry" = 1024x768 ] && break
            sleep 0.1
        done
        [ "$geometry" = 1024x768 ] || fail "/s: window of $geometry on a 1024x768 screen"
        late=$((found + 3500 - $(now_ms)))
        [ "$late" -gt 0 ] && sleep "$((late / 1000)).$(printf %03d $((late % 1000)))"
        xdotool mousemove 200 200 sleep 0.3 mousemove 250 260
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && fail "/s: a move after 3 s did not end it"
    fi
    wait "$pid"; rc=$?
    [ "$rc" = 0 ] || fail "/s: launcher exit code $rc, expected 0"

    # Alt arrives as a system key, not an ordinary one; it must end the
    # saver all the same.
    timeout 60 "$WINE" "$saver" /s >"$work/saver-alt.out" 2>&1 &
    pid=$!
    id=$(saver_window)
    if [ -z "$id" ]; then
        report_missing_window saver-alt "$pid" "/s with Alt: no window"
    else
        sleep 3.5
        xdotool key alt
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && fail "/s: the Alt key did not end it"
    fi
    wait "$pid"; rc=$?
    [ "$rc" = 0 ] || fail "/s with Alt: launcher exit code $rc, expected 0"

    # The configuration writes the Saver section and leaves Globe alone.
    printf '[Globe]\r\nSettings=keep me\r\nDayImage=C:\\day.jpg\r\n' >"$real/Quorvel.ini"
    cp "$real/Quorvel.ini" "$work/globe-before.ini"
    timeout 90 "$WINE" "$saver" /c >"$work/config.out" 2>&1 &
    pid=$!
    box=$(window_named '^Quorvel screen saver configuration$' 300 0.1)
    if [ -z "$box" ]; then
        report_missing_window config "$pid" "/c: no configuration box"
    else
        sleep 0.5
        xdotool windowactivate "$box" 2>/dev/null; sleep 0.3; x_key "$box" Return
        main=$(window_named '^Quorvel - screen saver configuration$' 50 0.1)
        sleep 1
        xdotool windowactivate "$main" 2>/dev/null; sleep 0.3; x_key "$main" alt+F4
    fi
    for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "/c: still running after its window was closed"
    wait "$pid"
    globe() { tr -d '\r' <"$1" | awk '/^\[/{s=$0} s=="[Globe]"'; }
    [ "$(globe "$real/Quorvel.ini")" = "$(globe "$work/globe-before.ini")" ] || fail "/c: the Globe section changed"
    tr -d '\r' <"$real/Quorvel.ini" | grep -q '^\[Saver\]' || fail "/c: no Saver section written"
fi

# install.cmd and uninstall.cmd have their own test, install_e2e.sh.

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "saver e2e: all passed"
