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
