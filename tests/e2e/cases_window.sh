# Window modes, the mouse, the hover window, the calculator and diagnostics.

E2E_GLOBE=$(dirname "${BASH_SOURCE[0]}")/globe.py

# A start-up macro that turns the view to 30 N 20 E, draws tracks in magenta
# and then keeps reporting the view, so that a case can watch it change.
view_macro() {  # DIR [COMMAND...]
    local dir=$1; shift
    {
        printf ';\nset viewlat 30\nset viewlon 20\nset trackcolor magenta\n'
        for line in "$@"; do printf '%s\n' "$line"; done
        printf 'wait redraw +0:0:30\nquery diameter\n'
        for _ in $(seq 40); do printf 'wait +0:0:1\nquery viewlat viewlon\n'; done
    } >"$dir/view.qvm"
}

# Starts the viewer on that macro; DIAMETER and the client geometry are set
# once the first globe is drawn.  E2E_MACRO_LINES go into the macro.
viewer_on_view() {  # DIR [ARGS...]
    local dir=$1; shift
    mkdir -p "$dir" && view_macro "$dir" ${E2E_MACRO_LINES[@]+"${E2E_MACRO_LINES[@]}"}
    viewer_start "$dir" MACRO view.qvm "$@" || return 1
    DIAMETER=$(wait_line "$dir/out.txt" "^DIAMETER" 60 | cut -d' ' -f2) || fail "no DIAMETER" || return 1
    client_geometry
}

# Client pixel at (DX, DY) from the globe's centre, right and down.
globe_pixel() {  # DX DY -> PX PY
    local r=$(((DIAMETER - 1) / 2))
    PX=$(((CLIENT_W - DIAMETER) / 2 + r + $1))
    PY=$((CLIENT_H - 1 - (CLIENT_H - DIAMETER) / 2 - r + $2))
}

# The latitude and longitude under client pixel (PX, PY), for the view the
# cases start from unless another is given.
pixel_latlon() {  # PX PY [VIEW_LAT VIEW_LON]
    python3 "$E2E_GLOBE" latlon "$CLIENT_W" "$CLIENT_H" "$DIAMETER" "${3:-30}" "${4:-20}" "$1" "$2"
}

# |A - B| <= B * PERCENT / 100
within() { python3 -c "import sys; a, b, p = map(float, sys.argv[1:]); sys.exit(abs(a - b) > abs(b) * p / 100)" "$@"; }

calculator_text() {  # CONTROL_ID
    wt texts "$CALC" | sed -n "s/^$1 //p"
}

# Start-up diagnostics reach standard output when it is a file.
case_diag_output() {
    viewer_start "$1" DIAG || return 1
    wait_line "$1/out.txt" "^Screen width, height: 1024 768" 30 >/dev/null || fail "no start-up diagnostics" || return 1
    wait_line "$1/out.txt" "^Title: Quorvel \[3.31\]" 5 >/dev/null || fail "no title line" || return 1
    viewer_close
}

# Two clicks on the globe: the calculator shows their great-circle distance.
case_calculator_distance() {
    viewer_on_view "$1" || return 1
    globe_pixel -120 -60; local p1x=$PX p1y=$PY
    globe_pixel 150 90; local p2x=$PX p2y=$PY
    click $((CLIENT_X + p1x)) $((CLIENT_Y + p1y)) 1
    click $((CLIENT_X + p2x)) $((CLIENT_Y + p2y)) 1
    CALC=$(wt dialog 852 10) || fail "no calculator" || return 1
    local km expected
    km=$(calculator_text 852 | sed 's/ km$//')
    expected=$(python3 "$E2E_GLOBE" distance $(pixel_latlon $p1x $p1y) $(pixel_latlon $p2x $p2y))
    within "$km" "$expected" 1 || fail "distance $km km, expected $expected" || return 1
    calculator_text 853 | grep -q ' miles$' || fail "no miles" || return 1
    viewer_close
}

# With Track checked, each click after the first draws a segment in the
# track colour.
case_calculator_track() {
    viewer_on_view "$1" || return 1
    globe_pixel 0 0
    click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 1
    CALC=$(wt dialog 852 10) || fail "no calculator" || return 1
    wt button "$CALC" 861; sleep 1
    local before after
    screenshot "$1/before.rgb"
    before=$(python3 "$E2E_GLOBE" count "$1/before.rgb" 255 0 255)
    globe_pixel -150 -80; click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 1
    globe_pixel 120 100; click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 1
    sleep 3
    screenshot "$1/after.rgb"
    after=$(python3 "$E2E_GLOBE" count "$1/after.rgb" 255 0 255)
    [ "$before" -eq 0 ] && [ "$after" -gt 100 ] || fail "track pixels before $before, after $after" || return 1
    calculator_text 855 | grep -q ' km$' || fail "no track total" || return 1
    viewer_close
}

# A fixed point is saved at once and comes back as point 1 after a restart.
case_calculator_fix() {
    viewer_on_view "$1" || return 1
    globe_pixel 40 -30; click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 1
    CALC=$(wt dialog 852 10) || fail "no calculator" || return 1
    local lat lon
    lat=$(calculator_text 833); lon=$(calculator_text 832)
    wt button "$CALC" 831; sleep 1
    grep -q '^Fixed=' "$1/Quorvel.ini" || fail "no Fixed key" || return 1
    viewer_close
    viewer_start "$1" || return 1
    wt post "$E2E_HWND" 273 121 >/dev/null      # WM_COMMAND: the calculator
    CALC=$(wt dialog 852 10) || fail "no calculator after restart" || return 1
    [ "$(calculator_text 833)" = "$lat" ] && [ "$(calculator_text 832)" = "$lon" ] ||
        fail "point 1 after restart: '$(calculator_text 833)' '$(calculator_text 832)', saved '$lat' '$lon'" || return 1
    viewer_close
    grep -q '^Fixed=' "$1/Quorvel.ini" || fail "Fixed key lost" || return 1
}

# The viewer on its view macro over a backdrop of 40,200,90, made circular
# with F6; FILE gets the screenshot, CLIENT_* the client area.
circular_over_backdrop() {  # DIR FILE
    wt backdrop 40 200 90 >/dev/null &
    E2E_BACKDROP=$!
    sleep 2
    viewer_on_view "$1" || return 1
    activate
    xdotool key F6; sleep 4
    client_geometry
    screenshot "$2"
    kill "$E2E_BACKDROP"; wait "$E2E_BACKDROP" 2>/dev/null; E2E_BACKDROP=
}

# F6: only the disc is left; the backdrop shows through the corners.
case_circular_window() {
    mkdir -p "$1"
    circular_over_backdrop "$1" "$1/circular.rgb" || return 1
    local x0=$CLIENT_X y0=$CLIENT_Y x1=$((CLIENT_X + CLIENT_W)) y1=$((CLIENT_Y + CLIENT_H))
    local corner centre key
    corner=$(python3 "$E2E_GLOBE" count "$1/circular.rgb" 40 200 90 $x0 $y0 $((x0 + 30)) $((y0 + 30)))
    centre=$(python3 "$E2E_GLOBE" count "$1/circular.rgb" 40 200 90 $(((x0 + x1) / 2 - 20)) $(((y0 + y1) / 2 - 20)) \
        $(((x0 + x1) / 2 + 20)) $(((y0 + y1) / 2 + 20)))
    key=$(python3 "$E2E_GLOBE" count "$1/circular.rgb" 1 3 7 $x0 $y0 $x1 $y1)
    [ "$corner" -gt 800 ] && [ "$centre" -eq 0 ] && [ "$key" -eq 0 ] ||
        fail "backdrop pixels: corner $corner of 900, centre $centre; colour-key pixels $key" || return 1
    grep -aq '^Circular: 1' "$1/out.txt" || fail "no Circular: 1 line" || return 1
    viewer_close
}

# A globe drawn in the colour key itself stays opaque: only the background
# around the disc lets the backdrop through.
case_circular_keeps_globe() {
    mkdir -p "$1"
    # A day picture wholly in the colour key, lit evenly.
    python3 -c "import struct, sys
w, h = 64, 32
row = bytes((7, 3, 1)) * w
sys.stdout.buffer.write(b'BM' + struct.pack('<IHHI', 54 + len(row) * h, 0, 0, 54)
    + struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(row) * h, 2835, 2835, 0, 0) + row * h)" >"$1/key.bmp"
    local E2E_MACRO_LINES=("set sunlight off" "set shading off" "set dayimagefile Z:$(realpath "$1" | tr / '\\')\\key.bmp"
        "set dayimage file")
    circular_over_backdrop "$1" "$1/keyed.rgb" || return 1
    local cx=$((CLIENT_X + CLIENT_W / 2)) cy=$((CLIENT_Y + CLIENT_H / 2)) through nudged
    through=$(python3 "$E2E_GLOBE" count "$1/keyed.rgb" 40 200 90 $((cx - 50)) $((cy - 50)) $((cx + 50)) $((cy + 50)))
    nudged=$(python3 "$E2E_GLOBE" count "$1/keyed.rgb" 1 3 8 $((cx - 50)) $((cy - 50)) $((cx + 50)) $((cy + 50)))
    [ "$through" -eq 0 ] && [ "$nudged" -gt 5000 ] ||
        fail "globe centre: $through backdrop pixels, $nudged in the nudged colour" || return 1
    viewer_close
}

# The menu bar taken away at run time, and the same setting read at the
# next start, give the same client area; putting the bar back gives the
# first one again.
case_menu_bar_frame() {
    local on off start back
    macro_file "$1" off.qvm "wait redraw +0:0:30" "query diameter" "wait +0:0:3" "set menubar off" \
        "query menubar" "wait +0:0:3" "close"
    viewer_start "$1" MACRO off.qvm || return 1
    wait_line "$1/out.txt" "^DIAMETER" 60 >/dev/null || fail "no first globe" || return 1
    on=$(wt client "$E2E_HWND")
    wait_line "$1/out.txt" "^MENUBAR OFF" 10 >/dev/null || fail "menu bar not taken away" || return 1
    sleep 0.5
    off=$(wt client "$E2E_HWND")
    viewer_wait_end || fail "no end after close" || return 1
    [ "${off##* }" -gt "${on##* }" ] || fail "client $off without the menu bar, $on with it" || return 1

    macro_file "$1" on.qvm "wait redraw +0:0:30" "query diameter" "wait +0:0:3" "set menubar on" \
        "query menubar" "wait +0:0:3" "close"
    : >"$1/out.txt"
    viewer_start "$1" MACRO on.qvm || return 1
    wait_line "$1/out.txt" "^DIAMETER" 60 >/dev/null || fail "no globe at the second start" || return 1
    start=$(wt client "$E2E_HWND")
    [ "$start" = "$off" ] || fail "client $start at a start without the menu bar, $off when taken away" || return 1
    wait_line "$1/out.txt" "^MENUBAR ON" 10 >/dev/null || fail "menu bar not put back" || return 1
    sleep 0.5
    back=$(wt client "$E2E_HWND")
    [ "$back" = "$on" ] || fail "client $back with the menu bar back, $on at first" || return 1
    viewer_wait_end || fail "no end after the second close"
}

# The hover window follows the mouse over the globe with the position texts.
case_hover_window() {
    viewer_on_view "$1" || return 1
    globe_pixel 0 0
    xdotool mousemove $((CLIENT_X + PX - 3)) $((CLIENT_Y + PY)) sleep 0.3 mousemove $((CLIENT_X + PX)) $((CLIENT_Y + PY))
    local hover texts
    hover=$(wt dialog 910 10) || fail "no hover window" || return 1
    texts=$(wt texts "$hover")
    # The centre of the view: 20 E, 30 N, the degree signs lined up.
    echo "$texts" | grep -aq "^910 20.* 00' E$" && echo "$texts" | grep -aq "^911 30.* 00' N$" ||
        fail "hover texts: $texts" || return 1
    viewer_close
}

# Right clicks re-centre the view: through the popup menu's Focus item, and
# directly once "Focus on right click" is on.
case_right_click_focus() {
    viewer_on_view "$1" || return 1
    globe_pixel 100 -80
    local expect
    expect=$(pixel_latlon $PX $PY)
    activate
    click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 3
    xdotool key Down Return; sleep 3
    view_near "$1" $expect || return 1
    wt post "$E2E_HWND" 273 215 >/dev/null      # WM_COMMAND: focus on right click
    sleep 1
    globe_pixel -90 60
    expect=$(pixel_latlon $PX $PY $VIEW_LAT $VIEW_LON)
    click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 3
    sleep 3
    view_near "$1" $expect || return 1
    viewer_close
}

# The last VIEWLAT/VIEWLON report is within half a degree of LAT LON; sets
# VIEW_LAT and VIEW_LON.
view_near() {  # DIR LAT LON
    wait_line "$1/out.txt" "^VIEWLAT" 5 >/dev/null || fail "no view reported" || return 1
    sleep 1.5
    VIEW_LAT=$(grep -a "^VIEWLAT" "$1/out.txt" | tail -1 | tr -d '\r' | cut -d' ' -f2)
    VIEW_LON=$(grep -a "^VIEWLON" "$1/out.txt" | tail -1 | tr -d '\r' | cut -d' ' -f2)
    python3 -c "import sys; a, b, c, d = map(float, sys.argv[1:]); sys.exit(abs(a - c) > 0.5 or abs(b - d) > 0.5)" \
        "$VIEW_LAT" "$VIEW_LON" "$2" "$3" || fail "view $VIEW_LAT $VIEW_LON, expected $2 $3"
}

# A control's text in the system font fits the part of the control in view:
# "wrap" for a text that wraps at the control's width, "line" for one line.
text_fits() {  # DIALOG ID wrap|line
    local need_w need_h left top right bottom seen_w seen_h
    read -r need_w need_h left top right bottom seen_w seen_h < <(wt fits "$1" "$2" "$3") ||
        fail "no control $2" || return 1
    [ "$need_w" -le "$seen_w" ] && [ "$need_h" -le "$seen_h" ] ||
        fail "control $2 needs ${need_w}x$need_h, shows ${seen_w}x$seen_h: $(wt texts "$1" | grep "^$2 ")"
}

# The calculator's instructions are whole and above the "Mouse position"
# box; the hover window holds a one-digit west longitude whole.
case_texts_fit() {
    local E2E_MACRO_LINES=("set viewlon -5")
    viewer_on_view "$1" || return 1
    wt post "$E2E_HWND" 273 121 >/dev/null      # WM_COMMAND: the calculator
    CALC=$(wt dialog 852 10) || fail "no calculator" || return 1
    text_fits "$CALC" 811 wrap || return 1
    local bottom group_top
    bottom=$(wt fits "$CALC" 811 wrap | cut -d' ' -f6)
    group_top=$(wt fits "$CALC" 820 line | cut -d' ' -f4)
    [ "$bottom" -le "$group_top" ] || fail "instructions end at $bottom, the group box starts at $group_top" || return 1
    wt post "$E2E_HWND" 273 121 >/dev/null
    globe_pixel 0 0
    xdotool mousemove $((CLIENT_X + PX - 3)) $((CLIENT_Y + PY)) sleep 0.3 mousemove $((CLIENT_X + PX)) $((CLIENT_Y + PY))
    local hover
    hover=$(wt dialog 910 10) || fail "no hover window" || return 1
    wt texts "$hover" | grep -q "^910 .*5.* 00' W$" || fail "hover texts: $(wt texts "$hover")" || return 1
    text_fits "$hover" 910 line && text_fits "$hover" 911 line || return 1
    viewer_close
}
