#!/usr/bin/env bash
# The live file and the time-lapse: --every rewrites its picture whole at
# each refresh while a reader decodes every version it sees, takes command
# lines from standard input while it runs, keeps the last good picture when
# a write fails and goes on, and ends on SIGTERM with status 0; --frames
# writes pictures equal to single runs at their instants; bad durations and
# frame names are refused with the usage text.
#   tests/cli/live_test.sh path/to/quorvel-cli
set -u
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
mounts=()
pids=()
trap 'exec 2>/dev/null; for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
      for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done; rm -rf "$work"' EXIT

wait_for() {  # seconds, condition...: polls the condition
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
ended() { ! kill -0 "$1" 2>/dev/null; }
has_line() { grep -qxF -- "$2" "$1" 2>/dev/null; }
has_text() { grep -qF -- "$2" "$1" 2>/dev/null; }
same_file() { cmp -s "$1" "$2"; }
replaced() { [[ $(stat -c %i "$1" 2>/dev/null) != "$2" ]]; }

# Refused with the usage text.
while read -r args; do
  eval "set -- $args"
  err=$("$cli" "$@" 2>&1 > /dev/null)
  expect "status $args" 2 "$?"
  [[ $err == *"usage: quorvel-cli"* ]] || fail "usage $args: no usage text"
done <<'CASES'
--every 0s -o e.png
--every 10x -o e.png
--every '' -o e.png
--every 1m
--every 99999999999s -o e.png
--frames 11 --step 1h -o 'd%d.png'
--frames 101 --step 1h -o 'd%02d.png'
--frames 3 --step 1h -o d.png
--frames 3 --step 1h -o 'd%d%d.png'
--frames 3 --step 1h -o 'd%s.png'
--frames 3 -o 'd%d.png'
--step 1h -o 'd%d.png'
--frames 0 --step 1h -o 'd%d.png'
--frames 3 --step 1h --every 1m -o 'd%d.png'
--frames 2 --step 1h --time 2058-01-19T03:00:00Z -o 'd%d.png'
--window --root
CASES

# A time-lapse: every frame is the single run at its instant, bit for bit.
commands=('mark 51.5 0 label London' 'set twilight 12')
"$cli" --size 150x120 --time 2026-03-20T00:00:00Z --frames 5 --step 5h -o "$work/day%%%02d.png" "${commands[@]}" > /dev/null
expect frames-status 0 "$?"
for i in 0 1 2 3 4; do
  at=$(date -u -d "2026-03-20T00:00:00Z + $((5 * i)) hours" +%Y-%m-%dT%H:%M:%SZ)
  "$cli" --size 150x120 --time "$at" -o "$work/single$i.png" "${commands[@]}" > /dev/null
  cmp -s "$work/day%0$i.png" "$work/single$i.png" || fail "frame $i: differs from the single run at $at"
done
[[ -e $work/day%05.png ]] && fail "frames: one too many"
# From standard input, each frame runs every line.
printf 'set sunlight off\nmark 0 0 label X\n' | "$cli" --size 80x80 --frames 2 --step 1d -o "$work/in%d.bmp" > /dev/null
"$cli" --size 80x80 -o "$work/in.bmp" 'set sunlight off' 'mark 0 0 label X' > /dev/null
for i in 0 1; do cmp -s "$work/in$i.bmp" "$work/in.bmp" || fail "frame $i from standard input: differs"; done

# --every 1s: a reader decodes every version of the file it sees.
mkfifo "$work/input"
"$cli" --size 200x200 --every 1s -o "$work/live.png" < "$work/input" > "$work/live.out" 2> "$work/live.err" &
pid=$!
pids+=($pid)
exec 7> "$work/input"
wait_for 20 test -s "$work/live.png" || fail "every: no picture"
versions=$(python3 "$here/png_reader.py" "$work/live.png" 5)
expect every-reader-status 0 "$?"
[[ $versions =~ ^[0-9]+$ ]] && ((versions >= 3)) || fail "every: '$versions' versions in 5 s, expected a new one each second"
# Commands from standard input run between refreshes.
echo 'q refresh' >&7
wait_for 10 has_line "$work/live.out" "REFRESH 1" || fail "every-stdin: no answer to q refresh"
# Without the sun the picture stops changing: it is the single run's.
"$cli" --size 200x200 -o "$work/still.png" 'set sunlight off' 'set viewlat -30' > /dev/null
printf 'set sunlight off\nset viewlat -30\n' >&7
wait_for 20 same_file "$work/live.png" "$work/still.png" || fail "every-stdin: the picture does not follow the commands"

if [[ $(id -u) -eq 0 ]] && mkdir "$work/full" && mount -t tmpfs -o size=800k tmpfs "$work/full"; then
  mounts+=("$work/full")
  # A full disk: the last good picture stays and the run goes on.  (The
  # new picture needs room beside the old one: 800k holds two.)
  "$cli" --size 300x300 --every 1s -o "$work/full/live.bmp" < /dev/null > /dev/null 2> "$work/full.err" &
  fpid=$!
  pids+=($fpid)
  wait_for 20 test -s "$work/full/live.bmp" || fail "every-full: no picture"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2> /dev/null
  wait_for 20 has_text "$work/full.err" "cannot write $work/full/live.bmp: No space left on device" ||
    fail "every-full: no line about the full disk"
  sleep 1.5
  expect every-full-kept 270054 "$(stat -c %s "$work/full/live.bmp")"
  expect every-full-files "filler live.bmp " "$(cd "$work/full" && ls -A | tr '\n' ' ')"
  kill -0 $fpid 2>/dev/null || fail "every-full: the run ended"
  # Room again: the next refresh writes.
  rm "$work/full/filler"
  before=$(stat -c %i "$work/full/live.bmp")
  wait_for 20 replaced "$work/full/live.bmp" "$before" || fail "every-full: no picture after the disk had room"
  kill -TERM $fpid
  wait_for 20 ended $fpid || fail "every-full: SIGTERM did not end it"
  wait $fpid
  expect every-full-status 0 "$?"
else
  echo "SKIP --every on a full disk: not root"
fi

# SIGTERM ends the run with status 0, the last picture whole, nothing else left.
kill -TERM $pid
wait_for 20 ended $pid || fail "every-sigterm: still running"
wait $pid
expect every-sigterm-status 0 "$?"
exec 7>&-
python3 "$here/png_reader.py" "$work/live.png" 0 > /dev/null || fail "every-sigterm: the last picture is not whole"
expect every-sigterm-stderr "" "$(cat "$work/live.err")"
ls -A "$work" | grep -q '^\.' && fail "every: temporary files left: $(ls -A "$work" | grep '^\.')"

# Ctrl+C ends it too, also with no input.
"$cli" --size 60x60 --every 1h -o "$work/hour.png" < /dev/null > /dev/null &
hpid=$!
pids+=($hpid)
wait_for 20 test -s "$work/hour.png" || fail "every-ctrl-c: no picture"
kill -INT $hpid
wait_for 20 ended $hpid || fail "every-ctrl-c: still running"
wait $hpid
expect every-ctrl-c-status 0 "$?"

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all live checks passed"
