#!/usr/bin/env bash
# --window and --root on an Xvfb display of their own: the window shows
# exactly quorvel-cli's picture of its size, follows a resize and a command
# from standard input, shows the position under the pointer in its title,
# prints it on a click, is cut to a circle by SHAPE, and ends with status 0
# when the window manager closes it; the root window gets the globe as its
# background and keeps it after the program ends; without a display both
# give one line and status 2.
#   tests/cli/x11_test.sh path/to/quorvel-cli
set -u
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
pids=()
trap 'exec 2>/dev/null; for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
command -v Xvfb > /dev/null || { echo "SKIP: no Xvfb"; exit 77; }
when=2026-06-21T12:00:00Z

wait_for() {  # seconds, condition...
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
ended() { ! kill -0 "$1" 2>/dev/null; }
reference() {  # name, size, commands...: quorvel-cli's own picture
  local name=$1 size=$2
  shift 2
  "$cli" --size "$size" --time $when -o "$work/$name.png" "$@" > /dev/null
}
# The window (or the root) shows exactly the reference picture.
shows() {  # window, reference name
  import -window "$1" "$work/shot.png" 2> /dev/null &&
    [[ $(compare -metric AE "$work/shot.png" "$work/$2.png" null: 2>&1) == 0 ]]
}

# No display: one line, status 2.
for mode in --window --root; do
  err=$(env -u DISPLAY "$cli" $mode 2>&1)
  expect "no-display status $mode" 2 "$?"
  expect "no-display message $mode" "quorvel-cli: $mode: no X display (DISPLAY is not set)" "$err"
  err=$(DISPLAY=:7999 "$cli" $mode 2>&1)
  expect "bad-display status $mode" 2 "$?"
  expect "bad-display message $mode" "quorvel-cli: $mode: cannot open the X display :7999" "$err"
done

# A display of our own (the server picks a free number), white root, unlike
# any picture's background; it keeps its state when the last program
# leaves, as a desktop session does.
. "$here/../xvfb.sh"
xvfb_start "$work" -screen 0 400x300x24 -wr -noreset || { fail "Xvfb did not start"; exit 1; }
pids+=("$XVFB_PID")

# The window, driven through standard input.
mkfifo "$work/input"
"$cli" --window --size 300x200 --time $when 'set sunlight off' < "$work/input" > "$work/window.out" 2> "$work/window.err" &
pid=$!
pids+=($pid)
exec 7> "$work/input"
window=
wait_for 20 eval 'window=$(xdotool search --class Quorvel 2>/dev/null | head -1); [[ -n $window ]]' ||
  fail "window: none appeared"
reference first 300x200 'set sunlight off'
wait_for 20 shows "$window" first || fail "window: not quorvel-cli's picture"
# Resized: the globe is drawn again for the new client area.
xdotool windowsize "$window" 360 240
reference resized 360x240 'set sunlight off'
wait_for 20 shows "$window" resized || fail "window-resize: not quorvel-cli's picture of the new size"
# A command from standard input.
echo 'set viewlat 45' >&7
reference turned 360x240 'set sunlight off' 'set viewlat 45'
wait_for 20 shows "$window" turned || fail "window-stdin: the command did not reach the picture"
# The position under the pointer in the title; a click prints it.
xdotool mousemove --window "$window" 180 120
title=
wait_for 10 eval 'title=$(xdotool getwindowname "$window"); [[ $title == "Quorvel  45"* ]]' ||
  fail "window-hover: title '$title'"
xdotool click 1
wait_for 10 grep -qxF -- "${title#Quorvel  }" "$work/window.out" || fail "window-click: no line '${title#Quorvel  }'"
xdotool mousemove 399 299
wait_for 10 eval '[[ $(xdotool getwindowname "$window") == Quorvel ]]' || fail "window-hover: title kept off the globe"
# Circular: outside the disc the (white) root shows, not the colour key.
echo 'set circular on' >&7
rgb() { "$@" -depth 8 rgb:- 2> /dev/null | od -An -tx1 | tr -d ' \n'; }
corner() { rgb import -window root -crop 1x1+2+2; }
wait_for 20 eval '[[ $(corner) == ffffff ]]' || fail "window-circular: corner $(corner), not the root's white"
# The disc follows a resize: near its new left edge the globe shows.  Then
# a command and a resize at once: the window must not miss the resize while
# it shows the command's picture.
edge() {  # size, x of a point just inside the disc's left edge, commands...
  local size=$1 x=$2
  shift 2
  reference round "$size" 'set sunlight off' 'set viewlat 45' 'set circular on' "$@"
  want=$(rgb convert "$work/round.png" -crop 1x1+$x+120)
  wait_for 20 eval '[[ $(rgb import -window root -crop 1x1+$x+120) == "$want" ]]' ||
    fail "window-circular: at ${size} $(rgb import -window root -crop 1x1+$x+120) at the disc's left edge, not $want" \
      "($(xwininfo -shape -id "$window" | grep -E 'Width|Height|Window shape extents' | tr -s ' \n' ' '))"
}
xdotool windowsize "$window" 240 240
edge 240x240 12
echo 'set viewlon 30' >&7
xdotool windowsize "$window" 300 240
edge 300x240 42 'set viewlon 30'
# The window manager's close.
python3 "$here/x_close.py" "$window"
wait_for 20 ended $pid || fail "window-close: still running"
wait $pid
expect window-close-status 0 "$?"
exec 7>&-
expect window-stderr "" "$(cat "$work/window.err")"

# The root window's background, at the screen's size by default.
"$cli" --root --every 1s --time $when 'set sunlight off' < /dev/null > /dev/null 2> "$work/root.err" &
pid=$!
pids+=($pid)
reference screen 400x300 'set sunlight off'
wait_for 20 shows root screen || fail "root: not quorvel-cli's picture of the screen's size"
kill -TERM $pid
wait_for 20 ended $pid || fail "root: SIGTERM did not end it"
wait $pid
expect root-status 0 "$?"
expect root-stderr "" "$(cat "$work/root.err")"
# It stays after the program has ended, also when the root is painted again.
xdotool search --class Quorvel > /dev/null 2>&1 && fail "root: a window was left"
shows root screen || fail "root: the background did not stay"
"$cli" --window --size 200x150 'set backcolour red' < /dev/null > /dev/null 2>&1 &
pid=$!
pids+=($pid)
window=
wait_for 20 eval 'window=$(xdotool search --class Quorvel 2>/dev/null | head -1); [[ -n $window ]]' ||
  fail "root-repaint: no window"
wait_for 20 eval '! shows root screen' || fail "root-repaint: the window never covered the root"
python3 "$here/x_close.py" "$window"
wait_for 20 ended $pid || fail "root-repaint: the window did not close"
wait_for 20 shows root screen || fail "root-repaint: the background was not painted again where a window was"
# A second run replaces it (and frees the first one's picture).
"$cli" --root --time $when 'set sunlight off' 'set viewlat -45' < /dev/null > /dev/null 2>&1 &
pid=$!
pids+=($pid)
reference south 400x300 'set sunlight off' 'set viewlat -45'
wait_for 20 shows root south || fail "root-again: the second picture did not replace the first"
kill -INT $pid
wait_for 20 ended $pid || fail "root-again: Ctrl+C did not end it"

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all X11 checks passed"
