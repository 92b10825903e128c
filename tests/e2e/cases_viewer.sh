# Start-up, the settings file, painting, accelerators, the command dialog
# and the menus, seen from outside the program.

# Runs the viewer in DIR until it ends by itself (a macro that closes it);
# returns its exit status, 124 when it is still running after two minutes.
viewer_run() {  # DIR ARGS...
    viewer_launch "$@"
    viewer_wait_end
}

# A command list in DIR/NAME, one argument a line.
macro_file() {  # DIR NAME LINE...
    local dir=$1 name=$2; shift 2
    mkdir -p "$dir"
    { echo ';'; printf '%s\n' "$@"; } >"$dir/$name"
}

# The lines of FILE that start with one of the query names, CRs dropped.
query_lines() { grep -a '^[A-Z]* ' "$1" | tr -d '\r'; }

# Settings made by a start-up macro are saved at close and read back by
# the next start; QUERY output reaches the redirected standard output.
case_startup_settings() {
    local rc
    macro_file "$1" set.qvm "set viewlat -33.5" "set viewlon 151.25" "set sunlight off" "set refresh 300" \
        "set twilight 12" "set gridcolour yellow" "set backcolour white" "q viewlat viewlon" "close"
    viewer_run "$1" MACRO set.qvm; rc=$?
    [ $rc -eq 0 ] || fail "exit status $rc after close" || return 1
    [ "$(query_lines "$1/out.txt")" = $'VIEWLAT -33.5\nVIEWLON 151.25' ] ||
        fail "queries: $(query_lines "$1/out.txt")" || return 1
    grep -aq '^Settings=-33.5 151.25 +0 011010 001001110 010 010 010000 300 12 0'$'\r''$' "$1/Quorvel.ini" &&
        grep -aq '^Colours=WHITE YELLOW GREEN DARKBLUE'$'\r''$' "$1/Quorvel.ini" ||
        fail "settings file: $(tr -d '\r' <"$1/Quorvel.ini")" || return 1
    # Start-up has defined the built-in zones from the string table.
    macro_file "$1" get.qvm "q viewlat viewlon sunlight refresh twilight gridcolour backcolour" \
        "set errorbox off" "zone UK GMT Standard Time" "close"
    viewer_run "$1" MACRO get.qvm; rc=$?
    [ $rc -eq 0 ] || fail "exit status $rc after the second close" || return 1
    grep -aq "Zone already defined in 'zone UK GMT Standard Time'" "$1/out.txt" ||
        fail "built-in zones: $(tr -d '\r' <"$1/out.txt")" || return 1
    local got
    got=$(query_lines "$1/out.txt" | tr '\n' ' ')
    [ "$got" = "VIEWLAT -33.5 VIEWLON 151.25 SUNLIGHT OFF REFRESH 300 TWILIGHT 12 GRIDCOLOUR YELLOW BACKCOLOUR WHITE " ] ||
        fail "read back: $got" || return 1
}

# Draws COMMANDS in the viewer and with a quorvel-cli of the same client
# size, and compares the client area with the CLI's picture pixel for pixel.
# CLI is "native" (text by FreeType, so only for pictures without text) or
# "wine" (quorvel-cli.exe, text by GDI as in the viewer).  The native one is
# E2E_CLI (CTest sets it), else the one of build/linux.
same_picture() {  # DIR CLI COMMAND...
    local dir=$1 cli=$2; shift 2
    macro_file "$dir" picture.qvm "$@" "wait redraw +0:0:30" "query diameter" "wait +0:2:0"
    viewer_start "$dir" MACRO picture.qvm || fail "no window" || return 1
    wait_line "$dir/out.txt" "^DIAMETER" 120 >/dev/null || fail "no DIAMETER" || return 1
    client_geometry
    # Out of the window, through its corner, so that any hover window goes.
    xdotool mousemove $((CLIENT_X + 2)) $((CLIENT_Y + 2)) sleep 0.5 mousemove 1023 767 sleep 1
    import -window root -display "$DISPLAY" -crop "${CLIENT_W}x${CLIENT_H}+$CLIENT_X+$CLIENT_Y" +repage \
        "$dir/viewer.png" || fail "no screenshot" || return 1
    if [ "$cli" = native ]; then
        "${E2E_CLI:-$E2E_BUILD/../linux/quorvel-cli}" --size "${CLIENT_W}x$CLIENT_H" -o "$dir/cli.png" "$@" >"$dir/cli.txt" 2>&1
    else
        (cd "$dir" && "$E2E_WINE" "$E2E_BUILD/quorvel-cli.exe" --size "${CLIENT_W}x$CLIENT_H" -o cli.png "$@" \
            >cli.txt 2>&1)
    fi || fail "$cli quorvel-cli failed: $(cat "$dir/cli.txt")" || return 1
    local differ
    differ=$(compare -metric AE "$dir/viewer.png" "$dir/cli.png" "$dir/diff.png" 2>&1)
    [ "$differ" = 0 ] || fail "$differ pixels of ${CLIENT_W}x$CLIENT_H differ from $cli quorvel-cli (diff.png)" || return 1
    viewer_close
}

# Nothing in these pictures depends on the time (no sunlight, no 3-D) or on
# where Wine believes the mouse is (no hover window).
E2E_STILL=("set hover off" "set sunlight off" "set shading off" "set dayimage classic" "set viewlat 35" "set viewlon -40"
    "set gridlat 15" "set gridlon 30" "set gridcolour yellow" "set drawcolour red" "gmove 51.5 0" "gline 40.7 -74")

case_picture_matches_cli() { same_picture "$1" native "${E2E_STILL[@]}"; }

case_labelled_picture_matches_cli() { same_picture "$1" wine "${E2E_STILL[@]}" "mark 48.85 2.35 label Paris"; }

# F5: the window is maximised without caption and menu, so its client area
# is the whole screen (the sizing border lies beyond the screen's edges).
case_full_screen_key() {
    viewer_start "$1" || return 1
    activate
    xdotool key F5
    for _ in $(seq 50); do
        client_geometry
        [ "$CLIENT_X $CLIENT_Y $CLIENT_W $CLIENT_H" = "0 0 1024 768" ] && break
        sleep 0.2
    done
    [ "$CLIENT_X $CLIENT_Y $CLIENT_W $CLIENT_H" = "0 0 1024 768" ] ||
        fail "client area after F5: $CLIENT_X $CLIENT_Y $CLIENT_W $CLIENT_H" || return 1
    viewer_close
}

# Waits until the command dialog takes a line: it is greyed while a command
# runs, and keys typed then are lost.
command_ready() {  # DIALOG
    for _ in $(seq 100); do
        wt texts "$1" | grep -q '^905 Please enter a command:$' && return 0
        sleep 0.2
    done
    return 1
}

type_command() {  # DIALOG LINE
    command_ready "$1"
    xdotool type --delay 50 "$2"
    xdotool key Return
}

# Esc opens the command dialog; a typed command runs with Enter; Up brings
# back the last one.
case_command_dialog() {
    viewer_start "$1" || return 1
    activate
    xdotool key Escape
    local dialog
    dialog=$(wt dialog 901 10) || fail "no command dialog after Esc" || return 1
    type_command "$dialog" "set viewlat -20"
    type_command "$dialog" "q viewlat"
    wait_line "$1/out.txt" "^VIEWLAT -20" 20 >/dev/null || fail "typed commands: $(query_lines "$1/out.txt")" || return 1
    command_ready "$dialog"
    xdotool key Up
    sleep 0.5
    [ "$(wt texts "$dialog" | sed -n 's/^901 //p')" = "q viewlat" ] ||
        fail "after Up the command line holds '$(wt texts "$dialog" | sed -n 's/^901 //p')'" || return 1
    xdotool key Return
    for _ in $(seq 100); do [ "$(grep -ac '^VIEWLAT' "$1/out.txt")" -ge 2 ] && break; sleep 0.2; done
    [ "$(grep -ac '^VIEWLAT -20' "$1/out.txt")" -eq 2 ] || fail "recalled command: $(query_lines "$1/out.txt")" || return 1
    viewer_close
}

# Views, Standard views, North Pole by the keyboard turns the view.
case_menu_north_pole() {
    viewer_on_view "$1" || return 1
    activate
    xdotool key alt+v sleep 0.5 key s sleep 0.5 key n
    wait_line "$1/out.txt" "^VIEWLAT 90" 20 >/dev/null || fail "view after the menu: $(query_lines "$1/out.txt" | tail -2)" ||
        return 1
    viewer_close
}
