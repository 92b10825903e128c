# WAIT REDRAW and the screen: once the wait is over, the globe it waited for
# is on the screen, not only in the program's bitmap.

# The viewer is frozen the moment the macro reports the end of a wait, and
# the screen then must already show the whole globe: the same pixels as a
# moment after it is let go again.  The view changes every round, so the
# rows of the previous globe would show as a difference.
case_wait_redraw_shows_globe() {
    local dir=$1 rounds=${E2E_REDRAW_ROUNDS:-8} round
    mkdir -p "$dir"
    {
        # Each pause leaves time for a round's two screenshots.
        printf ';\nset sunlight off\nset shading off\nset hover off\nset viewlat 20\n'
        for round in $(seq "$rounds"); do
            printf 'set viewlon %d\nwait redraw +0:0:30\nquery viewlon\nwait +0:0:10\n' $((round * 47 % 360 - 180))
        done
        printf 'close\n'
    } >"$dir/rounds.qvm"
    rm -f "$dir/out.fifo" && mkfifo "$dir/out.fifo"
    cp "$E2E_BUILD/Quorvel.exe" "$dir/"
    (cd "$dir" && exec "$E2E_WINE" Quorvel.exe MACRO rounds.qvm >out.fifo 2>err.txt) &
    E2E_VIEWER=$!
    local line n=0 failed=0 geometry=
    exec {fifo}<"$dir/out.fifo"
    while IFS= read -r -t 60 line <&$fifo; do
        case $line in VIEWLON*) ;; *) continue ;; esac
        kill -STOP "$E2E_VIEWER"
        n=$((n + 1))
        # What the program had sent before it stopped reaches the display
        # server's screen meanwhile; nothing more can come.
        sleep 0.5
        if [ -z "$geometry" ]; then
            read -r E2E_HWND _ < <(wt wait Quorvel "" 10)
            client_geometry
            geometry=${CLIENT_W}x$CLIENT_H+$CLIENT_X+$CLIENT_Y
        fi
        import -window root -display "$DISPLAY" -crop "$geometry" +repage "$dir/at-end-$n.png"
        kill -CONT "$E2E_VIEWER"
        sleep 2
        import -window root -display "$DISPLAY" -crop "$geometry" +repage "$dir/later-$n.png"
    done
    exec {fifo}<&-
    wait "$E2E_VIEWER"; E2E_VIEWER=
    [ $n -eq "$rounds" ] || fail "$n of $rounds waits reported" || return 1
    local differ
    for n in $(seq "$rounds"); do
        differ=$(compare -metric AE "$dir/at-end-$n.png" "$dir/later-$n.png" "$dir/diff-$n.png" 2>&1)
        [ "$differ" = 0 ] || { echo "round $n: $differ pixels painted after the wait ended" >&2; failed=1; }
    done
    [ $failed -eq 0 ] || fail "the globe was not on the screen when WAIT REDRAW ended"
}
