# Boxes that a typed command raises come up in front of the command dialog,
# active, whether the command shows them itself or the main window does
# after the command has ended.

# Runs LINE from the command dialog, opened with Esc unless it is open.
run_typed() {  # LINE
    local dialog
    if ! dialog=$(wt dialog 901 1 2>/dev/null); then
        activate
        xdotool key Escape
        dialog=$(wt dialog 901 10) || fail "no command dialog" || return 1
    fi
    xdotool search --name '^Quorvel - Command$' windowfocus; sleep 0.5
    type_command "$dialog" "$1"
}

# The box captioned TITLE is shown and, two seconds on, still the
# foreground window; then it is closed with Enter.
box_in_front() {  # TITLE
    local box front
    read -r box _ < <(wt wait "#32770" "$1" 20) || fail "no box '$1'" || return 1
    sleep 2
    read -r front _ < <(wt foreground)
    [ "$front" = "$box" ] || fail "box '$1' behind: foreground is $(wt foreground)" || return 1
    xdotool key Return; sleep 1
}

case_box_in_front_of_command_dialog() {
    local dir=$1
    mkdir -p "$dir"
    # A Rexx program, and no Rexx beside the copy of the viewer.
    printf "say 'hello'\n" >"$dir/rexxy.qvm"
    viewer_start "$dir" || return 1
    sleep 2
    # Shown by the CommandThread while the command runs.
    run_typed "no such command" || return 1
    box_in_front "Quorvel command result" || return 1
    # Shown by the main window after the command has ended.
    run_typed "macro rexxy" || return 1
    box_in_front "Rexx for Windows not found" || return 1
    viewer_close
}
