# The end-to-end harness for Quorvel.exe under Wine, sourced by run.sh, the
# screen-saver suite and the start-up benchmark: an Xvfb display of its own,
# a hermetic Wine prefix in the build tree with one persistent wineserver,
# and helpers to start the viewer, drive it with the mouse, read its windows
# and take screenshots.  Everything it starts is stopped by process id when
# the run ends.

. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

E2E_WINE=/usr/lib/wine/wine64
E2E_WINESERVER=/usr/lib/wine/wineserver
export TZ=UTC WINEDEBUG=-all WINEARCH=win64 LC_ALL=C
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# NAME names the work folder and the prefix in the build tree.
e2e_start() {  # BUILD_DIR [NAME]
    E2E_BUILD=$(realpath "$1")
    local name=${2:-e2e}
    E2E_WORK=$E2E_BUILD/$name-work
    export WINEPREFIX=$E2E_BUILD/$name-prefix
    rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
    # The cases assume 1024x768; the start-up benchmark needs room for the
    # largest globe.
    xvfb_start "$E2E_WORK" -screen 0 "${E2E_SCREEN:-1024x768x24}" || { echo "Xvfb did not start" >&2; exit 1; }
    E2E_XVFB=$XVFB_PID
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$E2E_WINE" wineboot --init >/dev/null 2>&1 || true
        "$E2E_WINESERVER" -w
        # Windows of their own, placed where the program puts them.
        "$E2E_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        "$E2E_WINESERVER" -w
    fi
    # Once, under load, a Wine process crashed while the prefix started and
    # Wine's debugger, attached to it, hung and held up every later Wine
    # command.  Without a debugger a crashed process simply ends, its
    # exception code its exit status.
    if ! awk '/^\[/ { s = /AeDebug\]/ } s && /^"Debugger"="false"/ { f = 1 } END { exit !f }' "$WINEPREFIX/system.reg"; then
        "$E2E_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f \
            >/dev/null 2>&1
        "$E2E_WINESERVER" -w
    fi
    "$E2E_WINESERVER" -p
}

e2e_stop() {
    [ -n "${E2E_VIEWER:-}" ] && kill "$E2E_VIEWER" 2>/dev/null
    [ -n "${E2E_BACKDROP:-}" ] && kill "$E2E_BACKDROP" 2>/dev/null
    # Ends the wineserver of this prefix only.
    [ -n "${WINEPREFIX:-}" ] && "$E2E_WINESERVER" -k 2>/dev/null
    [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null
    return 0
}

wt() { "$E2E_WINE" "$E2E_BUILD/wintool.exe" "$@" | tr -d '\r'; }

# Starts a copy of the viewer in DIR (its INI beside it), standard output
# to out.txt there; E2E_VIEWER is its process.
viewer_launch() {  # DIR ARGS...
    local dir=$1; shift
    mkdir -p "$dir"
    cp "$E2E_BUILD/Quorvel.exe" "$dir/"
    (cd "$dir" && exec "$E2E_WINE" Quorvel.exe "$@" >out.txt 2>err.txt) &
    E2E_VIEWER=$!
}

# Starts the viewer in a folder of its own (its INI beside it), standard
# output to out.txt there; E2E_HWND is its main window.
viewer_start() {  # CASE_DIR ARGS...
    viewer_launch "$@"
    read -r E2E_HWND _ < <(wt wait Quorvel "" 60)
    [ -n "$E2E_HWND" ]
}

# Asks the viewer to close as its close box would, and waits for its end.
viewer_close() {
    wt post "$E2E_HWND" 16 0 >/dev/null
    for _ in $(seq 100); do kill -0 "$E2E_VIEWER" 2>/dev/null || break; sleep 0.1; done
    wait "$E2E_VIEWER" 2>/dev/null
    E2E_VIEWER=
}

# Waits for the viewer to end by itself; its exit status, 124 when it is
# still running after two minutes.
viewer_wait_end() {
    for _ in $(seq 1200); do kill -0 "$E2E_VIEWER" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$E2E_VIEWER" 2>/dev/null && return 124
    wait "$E2E_VIEWER"
    local rc=$?
    E2E_VIEWER=
    return $rc
}

# Waits until FILE has a line matching PATTERN; prints the last such line.
wait_line() {  # FILE PATTERN [SECONDS]
    for _ in $(seq $((${3:-30} * 10))); do
        grep -a -- "$2" "$1" >/dev/null 2>&1 && { grep -a -- "$2" "$1" | tail -1 | tr -d '\r'; return 0; }
        sleep 0.1
    done
    return 1
}

# Screen position of a client point of the main window: the client origin
# and size go to CLIENT_X CLIENT_Y CLIENT_W CLIENT_H.
client_geometry() { read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(wt client "$E2E_HWND"); }

# Keys reach only the window Wine considers active; without a window
# manager, giving its X window the input focus makes it so.
activate() {
    xdotool search --name '^Quorvel$' windowfocus
    sleep 0.5
}

click() {  # SCREEN_X SCREEN_Y BUTTON
    xdotool mousemove "$1" "$2" sleep 0.3 click "${3:-1}"
    sleep 0.5
}

# The whole screen as raw RGB in FILE (1024 x 768 x 3 bytes).
screenshot() { import -window root -display "$DISPLAY" -depth 8 rgb:"$1"; }

fail() { echo "FAIL: $*" >&2; return 1; }
