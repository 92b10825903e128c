# Sourced by the test scripts that need an X display of their own.
# xvfb_start DIR [XVFB ARG...]: starts Xvfb with its log in DIR/xvfb.log on
# a display number the server picks itself (suites that looked for a free
# one at the same moment found the same, and the second ran on the first's
# display until the first took it down); sets XVFB_PID and exports DISPLAY.
# Returns 1, after showing the log, when no display came within 10 s.
xvfb_start() {
    local dir=$1
    shift
    exec 5>"$dir/display"
    Xvfb -displayfd 5 -nolisten tcp "$@" >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 5>&-
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    if [ ! -s "$dir/display" ]; then
        cat "$dir/xvfb.log" >&2
        kill "$XVFB_PID" 2>/dev/null
        return 1
    fi
    export DISPLAY=:$(cat "$dir/display")
}

# Types KEYS (xdotool's names, such as Return or alt+F4) into WINDOW.
# xdotool routes the press and the release apart: through the server while
# WINDOW has the focus, else as an event sent to it.  A press that closes
# its window (Return in a box) so goes through the server, its release to a
# window that has gone, and the server holds the key down, repeating it
# into every window that gets the focus later; the next box closed itself
# at once.  The keyup through the server lets go of whatever is still down.
x_key() {  # WINDOW KEYS
    xdotool key --window "$1" "$2" >/dev/null 2>&1
    xdotool keyup "$2" >/dev/null 2>&1
}

# Presses KEYS in the window titled PATTERN, made active first, until the
# process PID has ended or SECONDS have passed; false when it has not ended.
# With PID empty, until no window has that title on two looks in a row (a
# box that closes while its program goes on).  One try is not always
# enough: Wine may replace a box's X window while it is being shown.
press_until_gone() {  # PID PATTERN KEYS SECONDS
    local id missing=0
    for _ in $(seq $(($4 * 2))); do
        if [ -n "$1" ]; then
            kill -0 "$1" 2>/dev/null || return 0
        elif [ "$missing" -ge 2 ]; then
            return 0
        fi
        id=$(xdotool search --name "$2" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            missing=0
            sleep 0.3
            xdotool windowactivate "$id" >/dev/null 2>&1 || xdotool mousemove --window "$id" 20 20 click 1 >/dev/null 2>&1
            sleep 0.3
            x_key "$id" "$3"
        else
            missing=$((missing + 1))
        fi
        sleep 0.5
    done
    if [ -n "$1" ]; then ! kill -0 "$1" 2>/dev/null; else [ "$missing" -ge 2 ]; fi
}
