# The hover window after the pointer leaves the client area.

# True when no visible window holds the hover window's first line, looked
# for during a second.
hover_gone() { ! wt dialog 910 1 >/dev/null 2>&1; }

# A click on the globe, a rest there until the hover notice has come, and
# the pointer off the window: no hover window may stay behind.
case_hover_leaves_with_pointer() {
    viewer_on_view "$1" DIAG || return 1
    globe_pixel -60 40
    local round
    for round in 1 2 3; do
        xdotool mousemove $((CLIENT_X + PX)) $((CLIENT_Y + PY)) sleep 0.3 click 1
        sleep 2
        # The calculator the click opened would take the next click.
        wt post "$E2E_HWND" 273 121 >/dev/null
        xdotool mousemove 1020 5
        sleep 2
        hover_gone || fail "round $round: hover window left over the desktop" || return 1
    done
    viewer_close
}

# The popup menu closed with Esc, then F6: the pointer is outside the disc
# that is left, so no hover window.
case_hover_after_popup_and_circular() {
    viewer_on_view "$1" || return 1
    globe_pixel 0 0
    activate
    xdotool mousemove $((CLIENT_X + PX)) $((CLIENT_Y + PY)) sleep 2
    click $((CLIENT_X + PX)) $((CLIENT_Y + PY)) 3
    xdotool key Escape; sleep 0.5
    xdotool mousemove $((CLIENT_X + 3)) $((CLIENT_Y + 3)) sleep 1 key F6
    sleep 3
    hover_gone || fail "hover window shown outside the disc" || return 1
    xdotool key F6; sleep 1
    viewer_close
}
