#!/usr/bin/env bash
# The 32-bit Windows build under the emulated 32-bit Wine (see
# scripts/win32-env/prepare.sh), one case a run:
#   tests/win32/run.sh CASE WIN32_BUILD_DIR [NATIVE_QUORVEL_CLI WIN64_BUILD_DIR]
# CASE: tests     the whole quorvel-tests.exe (its Rexx cases bind the
#                 test interpreter built for i686)
#       cli       quorvel-cli.exe pictures, byte for byte the native or the
#                 64-bit Windows build's
#       viewer    Quorvel.exe with a command-list and a Rexx macro, and a
#                 second start reading back what the first one saved
#       saver     the launcher's box without exePath, and its /c run
# Each case works in WIN32_BUILD_DIR/win32-work/CASE with a Wine prefix of
# its own, copied from the prepared one, so cases (and checkouts) may run
# side by side.
set -u
case_name=$1
tree=$(realpath "$2")
native_cli=${3:+$(realpath "$3")}
win64_tree=${4:+$(realpath "$4")}
src=$(realpath "$(dirname "$0")/../..")
env_root=${QV_WIN32_ENV:-/var/cache/quorvel/i686-wine}
export TZ=UTC

if [ ! -f "$env_root/READY" ]; then
    why=$(tail -n 1 "$env_root/FAILED" 2>/dev/null)
    echo "win32: the emulated 32-bit Windows environment is not prepared in $env_root${why:+ ($why)}; run make win32-env" >&2
    exit 1
fi

work=$tree/win32-work/$case_name
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "win32.$case_name: $failures failure(s)" >&2
        exit 1
    fi
    echo "win32.$case_name: all passed"
    exit 0
}

# Runs the shell snippet SCRIPT inside the emulated userland, in DIR, with
# this case's prefix; the wineserver is waited for, so that the registry is
# written before the namespace ends.  Extra arguments become $1...
# The prefix is a copy of the prepared one (636 MB) made of hard links, so
# it costs little; the files Wine rewrites in place are real copies.
# A session that outlives IN32_LIMIT seconds is ended (exit code 124 or
# 137): now and then an emulated process hangs for good right after a fork,
# all its threads waiting on a futex, and everything that waits for it
# hangs too.
prefix=/tmp/qv-prefix-$$-$case_name
trap 'rm -rf "$env_root/i386$prefix"' EXIT
in32() {  # DIR SCRIPT [ARG...]
    local dir=$1 script=$2
    shift 2
    BIND="$tree $src" QV_WINEPREFIX="$prefix" timeout -k 10 "${IN32_LIMIT:-500}" "$env_root/in-i386" bash -c '
        cd "$0" || exit 125
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            mkdir -p "$WINEPREFIX" && cp -al /root/wine32/. "$WINEPREFIX"/ || exit 125
            for f in "$WINEPREFIX"/*.reg "$WINEPREFIX"/drive_c/windows/*.ini; do
                [ -f "$f" ] && cp --remove-destination "/root/wine32/${f#$WINEPREFIX/}" "$f"
            done
        fi
        ( '"$script"' ); rc=$?
        wineserver -w
        exit $rc' "$dir" "$@"
}

# An Xvfb display of this case's own for the programs with windows; the
# windows are driven from the host with xdotool.  (Two cases on one display
# once ended the second's programs with Wine's exit code 1 for a lost
# display when the first case took it down.)
. "$src/tests/xvfb.sh"
start_display() {
    xvfb_start "$work" -screen 0 1024x768x24 || { echo "win32.$case_name: Xvfb did not start" >&2; exit 1; }
    trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$env_root/i386$prefix"' EXIT
}

# The id of the first window whose title matches, once it is there; empty
# after SECONDS, or as soon as the process PID (if given) has ended.
window_named() {  # PATTERN SECONDS [PID]
    local id
    for _ in $(seq $(($2 * 5))); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && break
        [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null || break
        sleep 0.2
    done
    echo "$id"
}

# in32, and once more if the session hung: a hang is the emulator's, and
# a fault of the program fails the second run as well.
in32_retried() {  # DIR SCRIPT [ARG...]
    in32 "$@"
    local rc=$?
    case $rc in
    124 | 137) echo "win32.$case_name: the emulated session hung; running it once more" >&2; in32 "$@" ;;
    *) return $rc ;;
    esac
}

winpath() { local p=${1//\//\\}; echo "Z:$p"; }

case "$case_name" in
tests)
    exe=$tree/tests/quorvel-tests.exe
    [ -f "$exe" ] || { echo "missing $exe" >&2; exit 1; }
    in32_retried "$work" 'wine "$1" --gtest_brief=1' "$exe" || fail "quorvel-tests.exe failed"
    finish
    ;;

cli)
    exe=$tree/quorvel-cli.exe
    exe64=${win64_tree:-}/quorvel-cli.exe
    for f in "$exe" "$exe64" "$native_cli"; do
        [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
    done
    # Views without text (GDI and FreeType draw glyphs differently).  The
    # classic map is compared with the native program; the photographs with
    # the 64-bit Windows build, since Windows decodes JPEG with its own codec
    # (a few hundred pixels differ from libjpeg's).
    cat >"$work/views.txt" <<'VIEWS'
native classic 600x600 2026-03-20T12:00:00Z|set dayimage classic|set nightimage classic
native lines 640x480 2026-12-21T18:00:00Z|set viewlat -20|set viewlon 150|set dayimage classic|set nightimage classic|gmove 10 10|gline -40 170|gmove 60 -170 track|gline -10 120 track|set shading off|set circular on
win64 photo 1023x1023 2026-06-21T06:30:00Z|set viewlat 70|set viewlon -100|set gridlon 30|set gridlat 15|set gridpolar on|set twilight 18
win64 darkday 600x600 2026-09-22T00:00:00Z|set nightimage darkday|set sunoffset 3600
VIEWS
    names=()
    while IFS='|' read -r head rest; do
        read -r ref name size when <<<"$head"
        IFS='|' read -r -a commands <<<"$rest"
        names+=("$name")
        args=(--size "$size" --time "$when" "${commands[@]}")
        if [ "$ref" = native ]; then
            (cd "$work" && "$native_cli" -o "$name-ref.bmp" "${args[@]}" </dev/null >/dev/null)
        else
            (cd "$work" && "$src/scripts/wine-run.sh" "$tree/win32-work/prefix64" "$exe64" -o "$name-ref.bmp" "${args[@]}" </dev/null >/dev/null)
        fi || fail "$name: the $ref quorvel-cli failed"
        printf '%s\0' -o "$name.bmp" "${args[@]}" >"$work/$name.args"
    done <"$work/views.txt"
    # One emulated session for all views: starting Wine is the slow part.
    in32_retried "$work" 'exe=$1; shift
        rm -f failed.txt
        for n in "$@"; do xargs -0 -a "$n.args" wine "$exe" </dev/null >/dev/null || echo "$n: exit $?" >>failed.txt; done' \
        "$exe" "${names[@]}" || fail "the emulated run failed"
    [ -f "$work/failed.txt" ] && fail "quorvel-cli.exe: $(tr '\n' ' ' <"$work/failed.txt")"
    for name in "${names[@]}"; do
        cmp -s "$work/$name.bmp" "$work/$name-ref.bmp" || fail "$name: the 32-bit picture differs from the reference"
    done
    finish
    ;;

viewer)
    start_display
    fixture=$tree/tests
    for f in "$tree/Quorvel.exe" "$fixture/REXX.DLL" "$fixture/REXXAPI.DLL"; do
        [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
    done
    v=$work/viewer
    mkdir -p "$v"
    cp "$tree/Quorvel.exe" "$fixture/REXX.DLL" "$fixture/REXXAPI.DLL" "$v/"
    printf '; first start\r\nq viewlat\r\nset viewlat 30\r\nset twilight 12\r\nclose\r\n' >"$v/first.qvm"
    printf '; second start\r\nq viewlat twilight\r\nclose\r\n' >"$v/second.qvm"
    # The test interpreter's language: commands for GLOBE, say, exit.  Each
    # line passes the halt exit, each command the subcommand handler, the
    # say the I/O exit: all three are called back across the DLL boundary.
    printf 'say hello from 32 bits\r\nset viewlon 20\r\nq viewlon\r\nclose\r\n' >"$v/rexx.qvm"
    in32_retried "$v" 'rm -f Quorvel.ini
               wine Quorvel.exe MACRO first.qvm >first.txt 2>first.err; echo $? >first.rc
               wine Quorvel.exe MACRO second.qvm >second.txt 2>second.err; echo $? >second.rc
               wine Quorvel.exe MACRO rexx.qvm >rexx.txt 2>rexx.err; echo $? >rexx.rc' ||
        fail "the emulated run failed"
    # What the macros queried and said, without the viewer's start-up lines.
    got() { tr -d '\r' <"$v/$1" 2>/dev/null | grep -E '^(VIEWLAT|VIEWLON|TWILIGHT) |^hello|^[0-9]+$'; }
    [ "$(got first.rc)" = 0 ] && [ "$(got first.txt)" = "VIEWLAT 15" ] ||
        fail "first start: exit $(got first.rc), output '$(got first.txt)'"
    [ "$(got second.rc)" = 0 ] && [ "$(got second.txt)" = "VIEWLAT 30
TWILIGHT 12" ] || fail "second start did not read back the settings: exit $(got second.rc), output '$(got second.txt)'"
    [ "$(got rexx.rc)" = 0 ] && [ "$(got rexx.txt)" = "hello from 32 bits
VIEWLON 20" ] || fail "Rexx macro: exit $(got rexx.rc), output '$(got rexx.txt)'"
    finish
    ;;

saver)
    start_display
    for f in "$tree/QuorvelSaver.exe" "$tree/Quorvel.exe"; do
        [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
    done
    key='HKLM\Software\Quorvel\Quorvel'
    # Each step runs once more when it fails: the emulated Wine now and then
    # hangs or loses a process (see in32), which a fault of the programs
    # would not survive twice.  A failed run's output is shown.
    step() {  # NAME FUNCTION OUTPUT
        local try
        for try in 1 2; do
            why=
            "$2" && return 0
            sed 's/^/  /' "$3" >&2
            [ "$try" = 2 ] || echo "win32.saver: $1: $why; running it once more" >&2
        done
        fail "$1: $why"
    }
    # Ends a session still running in the background job PID.
    end_session() { pkill -P "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
    exit_code_is() {  # PID CODE: waits for the session that ends by itself
        local rc
        wait "$1"; rc=$?
        [ "$rc" = "$2" ] || why="exit code $rc, expected $2"
    }

    # 1. No exePath: the box, exit code 1.
    no_value() {
        in32 "$work" 'wine reg delete "$1" /f >/dev/null 2>&1; wine "$2" /s' "$key" "$tree/QuorvelSaver.exe" \
            >"$work/novalue.out" 2>&1 &
        local pid=$!
        if press_until_gone "$pid" '^Quorvel cannot be run$' Return 120; then
            exit_code_is "$pid" 1
        else
            end_session "$pid"
            why="the box was not shown or not dismissed"
        fi
        [ -z "$why" ]
    }
    step "no value" no_value "$work/novalue.out"

    # 2. /c through the launcher: the real viewer writes its Saver section
    # and leaves Globe alone.
    real=$work/real
    mkdir -p "$real"
    cp "$tree/Quorvel.exe" "$real/"
    printf '[Globe]\r\nSettings=keep me\r\n' >"$work/before.ini"
    configure() {
        cp "$work/before.ini" "$real/Quorvel.ini"
        in32 "$work" 'wine reg add "$1" /v exePath /d "$2" /f >/dev/null 2>&1 && wine "$3" /c' \
            "$key" "$(winpath "$real/Quorvel.exe")" "$tree/QuorvelSaver.exe" >"$work/config.out" 2>&1 &
        local pid=$!
        if [ -z "$(window_named '^Quorvel screen saver configuration$' 180 "$pid")" ]; then
            end_session "$pid"
            why="no configuration box"
        else
            press_until_gone "" '^Quorvel screen saver configuration$' Return 30
            if press_until_gone "$pid" '^Quorvel - screen saver configuration$' alt+F4 120; then
                exit_code_is "$pid" 0
            else
                end_session "$pid"
                why="still running after its window was closed"
            fi
        fi
        [ -z "$why" ]
    }
    step "/c" configure "$work/config.out"
    globe() { tr -d '\r' <"$1" | awk '/^\[/{s=$0} s=="[Globe]"'; }
    [ "$(globe "$real/Quorvel.ini")" = "$(globe "$work/before.ini")" ] || fail "/c: the Globe section changed"
    tr -d '\r' <"$real/Quorvel.ini" | grep -q '^\[Saver\]' || fail "/c: no Saver section written"
    finish
    ;;

*)
    echo "usage: tests/win32/run.sh tests|cli|viewer|saver WIN32_BUILD_DIR [NATIVE_QUORVEL_CLI WIN64_BUILD_DIR]" >&2
    exit 2
    ;;
esac
