# The settings file seen from outside the program: a save on a full disk,
# a save killed half way, what a full-screen run leaves in the file, and a
# stored window rectangle that the system would put off the screen.

# The settings file the cases start from: another program's section before
# ours and one after, which every save must keep byte for byte.
settings_fixture() {  # FILE [EXTRA GLOBE LINE]
    printf '; shared\r\n[Editor]\r\nFont = Courier  ; theirs\r\n\r\n[Globe]\r\n' >"$1"
    printf 'Settings=15 7 +0 011010 001001110 110 010 010000 60 6 0\r\nColours=BLACK DARKBLUE GREEN DARKBLUE\r\n' >>"$1"
    [ -n "${2:-}" ] && printf '%s\r\n' "$2" >>"$1"
    printf '[Saver]\r\nSettings=0 0 +0\r\n[Zeta]\r\nx="1"\r\nno line end' >>"$1"
}

# The viewer's settings files beside FILE: the new file a save writes
# before it moves it into place.
leftovers() { compgen -G "$1.*" || true; }

# The box the viewer shows (its caption is the main window's title too, so
# it is found by the dialog class); prints its texts and closes it.
take_box() {  # SECONDS
    local id
    read -r id _ < <(wt wait '#32770' Quorvel "$1")
    [ -n "$id" ] || return 1
    wt texts "$id"
    wt post "$id" 16 0 >/dev/null
}

# On a full disk the save fails: the old file stays whole, the user is told
# once why, and nothing is left beside it.  With room again the same save
# succeeds and keeps the other programs' sections.
case_settings_disk_full() {
    local dir=$1 disk=$1/disk rc=0
    # A run that was killed may have left its file system mounted.
    while mountpoint -q "$disk" 2>/dev/null; do umount -l "$disk" || break; done
    mkdir -p "$disk"
    # Room for the program and a page or two more: filled up before the run.
    local size=$((($(stat -c %s "$E2E_BUILD/Quorvel.exe") / 4096 + 16) * 4096))
    mount -t tmpfs -o "size=$size,mode=0755" tmpfs "$disk" ||
        fail "cannot mount a small file system at $disk: this case needs root and mount rights" || return 1
    settings_disk_full_on "$dir" "$disk" || rc=1
    umount "$disk" || umount -l "$disk"
    return $rc
}

settings_disk_full_on() {  # DIR DISK
    local dir=$1 disk=$2 texts
    cp "$E2E_BUILD/Quorvel.exe" "$disk/"
    settings_fixture "$disk/Quorvel.ini"
    cp "$disk/Quorvel.ini" "$dir/before.ini"
    macro_file "$disk" change.qvm "set viewlat -12.5" "close"
    dd if=/dev/zero of="$disk/filler" bs=4096 >/dev/null 2>&1
    (cd "$disk" && exec "$E2E_WINE" Quorvel.exe MACRO change.qvm >"$dir/out.txt" 2>"$dir/err.txt") &
    E2E_VIEWER=$!
    texts=$(take_box 60) || fail "no box about the failed save" || return 1
    [[ "$texts" == *"could not be saved"*"disk is full"* ]] || fail "the box says: $texts" || return 1
    for _ in $(seq 100); do kill -0 "$E2E_VIEWER" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$E2E_VIEWER" 2>/dev/null && fail "still running after the box" && return 1
    wait "$E2E_VIEWER"
    E2E_VIEWER=
    cmp -s "$disk/Quorvel.ini" "$dir/before.ini" || fail "the settings file changed: $(tr -d '\r' <"$disk/Quorvel.ini")" ||
        return 1
    [ -z "$(leftovers "$disk/Quorvel.ini")" ] || fail "left beside it: $(leftovers "$disk/Quorvel.ini")" || return 1

    rm -f "$disk/filler"
    (cd "$disk" && exec "$E2E_WINE" Quorvel.exe MACRO change.qvm >"$dir/out.txt" 2>"$dir/err.txt") &
    E2E_VIEWER=$!
    for _ in $(seq 600); do kill -0 "$E2E_VIEWER" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$E2E_VIEWER" 2>/dev/null && fail "the second run did not end" && return 1
    wait "$E2E_VIEWER"
    E2E_VIEWER=
    local got
    got=$(tr -d '\r' <"$disk/Quorvel.ini")
    [[ "$got" == "; shared"$'\n'"[Editor]"$'\n'"Font = Courier  ; theirs"$'\n\n'"[Globe]"$'\n'"Settings=-12.5 7 "* ]] &&
        [[ "$got" == *$'\n'"[Saver]"$'\n'"Settings=0 0 +0"$'\n'"[Zeta]"$'\n'"x=\"1\""$'\n'"no line end" ]] ||
        fail "after the save with room: $got" || return 1
}

# A kill at any moment of a save leaves the old file or the new one, whole,
# never a part: a settings file of 5.4 MB (mostly other programs' sections)
# takes long enough to write for the kill to land in the middle.
case_settings_killed_during_save() {
    local dir=$1 round caught=0 rounds=${E2E_KILL_ROUNDS:-8}
    mkdir -p "$dir"
    settings_fixture "$dir/base.ini"
    awk 'BEGIN { for (s = 0; s < 1800; s++) { printf "[Other%d]\r\n", s;
                 for (k = 0; k < 60; k++) printf "Key%d=value %d of section %d, kept as it was\r\n", k, k, s } }' \
        >>"$dir/base.ini"
    for ((round = 1; round <= rounds; round++)); do
        local case=$dir/round$round
        mkdir -p "$case"
        cp "$dir/base.ini" "$case/Quorvel.ini"
        macro_file "$case" change.qvm "set viewlat $round" "q viewlat"
        viewer_start "$case" MACRO change.qvm || fail "round $round: no window" || return 1
        wait_line "$case/out.txt" '^VIEWLAT' >/dev/null || fail "round $round: the macro did not run" || return 1
        wt post "$E2E_HWND" 16 0 >/dev/null
        # Kill as soon as the new file appears beside the old one (or, when
        # the save was quicker than this loop, once the viewer has gone).
        local t0=$SECONDS
        until [ -n "$(leftovers "$case/Quorvel.ini")" ] || ! kill -0 "$E2E_VIEWER" 2>/dev/null ||
            ((SECONDS - t0 > 20)); do :; done
        [ -n "$(leftovers "$case/Quorvel.ini")" ] && caught=$((caught + 1))
        kill -KILL "$E2E_VIEWER" 2>/dev/null
        wait "$E2E_VIEWER" 2>/dev/null
        E2E_VIEWER=
        # Whole: either the old file, or the new one with only our section changed.
        if ! cmp -s "$case/Quorvel.ini" "$dir/base.ini"; then
            local old new
            old=$(awk '/^\[/{s=$0} s!~/^\[Globe\]/' "$dir/base.ini" | md5sum)
            new=$(awk '/^\[/{s=$0} s!~/^\[Globe\]/' "$case/Quorvel.ini" | md5sum)
            [ "$old" = "$new" ] && grep -aq "^Settings=$round 7 " "$case/Quorvel.ini" ||
                fail "round $round: the file is neither the old nor the new one ($(stat -c %s "$case/Quorvel.ini") bytes)" ||
                return 1
        fi
        rm -rf "$case"
    done
    echo "note: $caught of $rounds kills landed while the new file was being written"
    ((caught > 0)) || fail "no kill landed during a save" || return 1
}

# A full-screen run forces the menu bar off and fills the screen, for that
# run only: the user's own menu bar and window rectangle stay in the file.
case_full_screen_keeps_settings() {
    local dir=$1 rc
    mkdir -p "$dir"
    settings_fixture "$dir/Quorvel.ini" "Position=100 80 500 400 12 500 12 600"
    macro_file "$dir" full.qvm "q menubar" "set viewlat 5" "close"
    viewer_run "$dir" FULLSCREEN MACRO full.qvm; rc=$?
    [ $rc -eq 0 ] || fail "exit status $rc after close" || return 1
    [ "$(query_lines "$dir/out.txt")" = "MENUBAR OFF" ] || fail "full screen: $(query_lines "$dir/out.txt")" || return 1
    grep -aq '^Settings=5 7 +0 011010 ' "$dir/Quorvel.ini" || fail "saved: $(tr -d '\r' <"$dir/Quorvel.ini")" || return 1
    grep -aq '^Position=100 80 500 400 12 500 12 600'$'\r''$' "$dir/Quorvel.ini" ||
        fail "the window rectangle was replaced: $(tr -d '\r' <"$dir/Quorvel.ini")" || return 1
    macro_file "$dir" plain.qvm "q menubar viewlat" "close"
    viewer_run "$dir" MACRO plain.qvm; rc=$?
    [ "$(query_lines "$dir/out.txt" | tr '\n' ' ')" = "MENUBAR ON VIEWLAT 5 " ] ||
        fail "the next start: $(query_lines "$dir/out.txt")" || return 1
}

# A stored rectangle far off the screen that the system shrinks on creation
# must not leave the window where no one can see it.
case_position_off_screen() {
    local dir=$1 id left top right bottom
    mkdir -p "$dir"
    settings_fixture "$dir/Quorvel.ini" "Position=-31999 -31999 31999 31999 0 0 0 0"
    viewer_start "$dir" || fail "no window" || return 1
    sleep 1
    read -r id left top right bottom < <(wt wait Quorvel "" 10)
    viewer_close
    [ -n "$id" ] || fail "no window" || return 1
    # At least a corner of 40 x 20 pixels on the 1024 x 768 screen.
    local w=$((right < 1024 ? right : 1024)) h=$((bottom < 768 ? bottom : 768))
    local x=$((left > 0 ? left : 0)) y=$((top > 0 ? top : 0))
    ((w - x >= 40 && h - y >= 20)) || fail "the window is at $left,$top-$right,$bottom" || return 1
}
