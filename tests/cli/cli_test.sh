#!/usr/bin/env bash
# quorvel-cli as a process: a command-list file on standard input and as a
# macro, the exact console lines, exit codes and a written picture.
#   tests/cli/cli_test.sh path/to/quorvel-cli
set -u
. "$(dirname "$0")/lib.sh"

# The foundation's messages, as the command lines give them.
got=$("$cli" --echo-rc 'foo bar' 'wait -5' 'message  two spaces')
expect messages "[Quorvel command result] Command 'foo bar' is unknown
rc -1
[Quorvel command result] Error: Negative time in 'wait -5'
rc 2
[Quorvel message]  two spaces
rc 0" "$got"

# A command-list macro: comments, CR LF line ends, a failing line.
printf '; sample list\r\nset errorbox off\r\n  ; note\r\nset twilight 12\r\nq twilight\r\nbogus\r\n' > "$work/list.qvm"
got=$("$cli" --echo-rc "macro $work/list.qvm" 'q twilight')
expect command-list "TWILIGHT 12
=> Command 'bogus' is unknown
rc -1
TWILIGHT 12
rc 0" "$got"

# Lines on standard input; EXIT ends the program before the last line.
got=$(printf 'q errorbox\nexit\nq version\n' | "$cli")
expect stdin "ERRORBOX ON" "$got"

# Line ends on standard input: LF or CR LF, none after the last line; a line
# longer than a command keeps its first 200 characters and the next line
# is read whole; an empty input runs nothing.
long=$(printf 'x%.0s' $(seq 3000))
while IFS='|' read -r name input want; do
  got=$(printf "$input" "$long" | "$cli")
  expect "stdin-$name" "$(printf "$want" "${long:0:192}")" "$got"
done <<'EOF'
crlf|q errorbox\r\nq sunlight\r\n|ERRORBOX ON\nSUNLIGHT ON
no-last-end|q errorbox\nq sunlight|ERRORBOX ON\nSUNLIGHT ON
only-cr|q errorbox\r|ERRORBOX ON
long-line|message %s\nq errorbox\n|[Quorvel message] %s\nERRORBOX ON
empty-lines|\n\r\n\nq errorbox\n\n|ERRORBOX ON
empty||
EOF

# A font, a zone and a clock mark read back.
got=$("$cli" --echo-rc 'font big size 20 colour red' 'zone HOME Tokyo Standard Time' \
  'set font big' 'mark 35.7 139.7 clock home label Tokyo' 'q font fonts marks clockmarks' \
  'mark 51.5 0 clock UK' 'q clockmarks')
expect font-zone-clock "rc 0
rc 0
rc 0
rc 0
FONT big
FONTS 2
MARKS 1
CLOCKMARKS 1
rc 0
rc 0
CLOCKMARKS 2
rc 0" "$got"

# The local zone's items follow TZ and the clock; so does the default view.
got=$(TZ=Europe/London "$cli" --time 2026-01-15T12:00:00Z 'q daysavings dayoffset gmtoffset zonename viewlon')
expect zone-winter "DAYSAVINGS OFF
DAYOFFSET 0
GMTOFFSET 0
ZONENAME GMT
VIEWLON 7" "$got"
got=$(TZ=Europe/London "$cli" --time 2026-07-15T12:00:00Z 'q daysavings dayoffset zonename')
expect zone-summer "DAYSAVINGS ON
DAYOFFSET 3600
ZONENAME BST" "$got"
got=$(TZ=America/New_York "$cli" --time 2026-01-15T12:00:00Z 'q gmtoffset viewlon')
expect zone-new-york "GMTOFFSET -18000
VIEWLON -31" "$got"
got=$(TZ=Asia/Tokyo "$cli" 'q daysavings zonename viewlon')
expect zone-without-daylight "DAYSAVINGS UNKNOWN
ZONENAME ???
VIEWLON 0" "$got"

# Exit statuses: 1 for a failing command, 2 for arguments the program does
# not take (including instants its 32-bit clock cannot hold).
while read -r want args; do
  eval "set -- $args"
  "$cli" "$@" > /dev/null 2>&1
  expect "status $args" "$want" "$?"
done <<'CASES'
0 'q version'
1 'q version' 'foo bar' 'q version'
1 'set twilight 99'
2 --size 0x5
2 --time yesterday
2 --time 2058-01-19T03:14:08Z
2 --time 2106-02-07T06:28:16Z
0 --time 2058-01-19T03:14:07Z 'q version'
2 -o ''
2 -o picture.jpg
2 -o
2 --bogus
CASES

# A picture of the client area.
"$cli" --size 120x90 --time 2026-06-21T12:00:00Z -o "$work/globe.bmp" 'mark 51.5 0 label London' > /dev/null
expect picture-exit 0 "$?"
size=$(stat -c %s "$work/globe.bmp" 2>/dev/null || echo 0)
expect picture-size 32454 "$size"  # 54-byte header + 120 x 90 x 3

# Without the bars a globe fills a square client area, which is written
# straight from the globe bitmap; a wider one puts the same rows between
# margins.  Rows of 61 pixels have a padding byte.
for size in 61x61 70x61; do
  "$cli" --size $size --time 2026-06-21T12:00:00Z -o "$work/$size.bmp" \
    'set menubar off' 'set titlebar off' 'mark 10 10 label X' > /dev/null
done
mv "$work/61x61.bmp" "$work/exact.bmp"; mv "$work/70x61.bmp" "$work/wide.bmp"
expect exact-size 11278 "$(stat -c %s "$work/exact.bmp" 2>/dev/null || echo 0)"  # 54 + 61 x 184
expect exact-rows "$(od -An -v -tx1 -w212 -j54 "$work/wide.bmp" | cut -c37-585)" \
  "$(od -An -v -tx1 -w184 -j54 "$work/exact.bmp" | cut -c1-549)"

# Lines that only add marks and lines run without a hand-off each, but
# report, count and fail as any line does, in order with the others; a
# WAIT REDRAW after them waits for a drawing that includes them, and the
# picture is the one the same lines give as command arguments.
lines='mark 10 10 label A
gline 20 30
mark 95 0
gmove 0 0
wait redraw
q diameter
q marks
mark 40 40 label B
exit
mark 50 50'
got=$(printf '%s\n' "$lines" | "$cli" --echo-rc --size 200x200 --time 2026-06-21T12:00:00Z -o "$work/quick.bmp")
expect quick-status 1 "$?"
expect quick-lines "rc 0
rc 0
[Quorvel command result] Error: Invalid latitude in 'mark 95 0'
rc 1
rc 0
rc 0
DIAMETER 197
rc 0
MARKS 1
rc 0
rc 0
rc 0" "$got"
"$cli" --size 200x200 --time 2026-06-21T12:00:00Z -o "$work/slow.bmp" 'mark 10 10 label A' 'gline 20 30' \
  'gmove 0 0' 'mark 40 40 label B' > /dev/null
cmp -s "$work/quick.bmp" "$work/slow.bmp" || fail "quick-picture: the lines from standard input drew another picture"

# Setting lines given as arguments are drawn together in one pass, and an
# image they leave out at first is still drawn when a later line takes it
# back; a line that waits for a drawing gets one at once.
when=(--size 200x200 --time 2026-06-21T12:00:00Z)
got=$("$cli" "${when[@]}" -o "$work/classic.bmp" 'set diag on' 'set dayimage classic' \
  'set nightimage classic' | grep -c 'Starting globe draw')
expect one-pass 1 "$got"
"$cli" "${when[@]}" -o "$work/builtin.bmp" > /dev/null
while IFS='|' read -r name lines; do
  eval "args=($lines)"
  "$cli" "${when[@]}" -o "$work/back.bmp" "${args[@]}" > /dev/null
  cmp -s "$work/builtin.bmp" "$work/back.bmp" || fail "images-back $name: not the built-in images' picture"
done <<'CASES'
day|'set dayimage classic' 'set dayimage default'
night|'set nightimage black' 'set nightimage default'
both|'set dayimage file' 'set nightimage classic' 'set dayimage default' 'set nightimage default'
CASES
# The built-in images, decoded once, are kept in the user's cache folder
# and read back by later runs: the picture is the one drawn without a
# cache, whether the cache is cold, warm or damaged, or cannot be made.
cache=$work/cache/quorvel
XDG_CACHE_HOME=$work/builtin.bmp "$cli" "${when[@]}" -o "$work/uncached.bmp" 2>&1 < /dev/null > /dev/null |
  grep . && fail "cache-none: a message for a cache folder that cannot be made"
while read -r name damage; do
  eval "$damage"
  XDG_CACHE_HOME=$work/cache "$cli" "${when[@]}" -o "$work/cached.bmp" < /dev/null > /dev/null
  cmp -s "$work/uncached.bmp" "$work/cached.bmp" || fail "cache-$name: another picture"
  got=$(cd "$cache" && stat -c '%n %s' -- * | tr '\n' ' ')
  expect "cache-$name entries" "day-image.bin 6291472 night-image.bin 6291472 " "$got"
done <<'CASES'
cold :
warm :
cut-short truncate -s 100 "$cache/night-image.bin"
stale { printf 'QVIMAGE1........'; head -c 6291456 /dev/zero; } > "$cache/day-image.bin"
CASES
got=$(timeout 60 "$cli" --echo-rc "${when[@]}" 'set dayimage classic' 'wait redraw' 'q dayimage')
expect wait-first "rc 0
rc 0
DAYIMAGE CLASSIC
rc 0" "$got"

# A PNG holds the pixels of the BMP, whether its rows come straight from
# the globe bitmap or between margins (beside it or above and below).
for size in 61x61 70x61 61x70 1023x1023; do
  for type in png bmp; do
    "$cli" --size $size --time 2026-06-21T12:00:00Z -o "$work/same.$type" \
      'set menubar off' 'set titlebar off' 'set backcolour blue' 'mark 10 10 label X' > /dev/null
  done
  expect "png-pixels $size" 0 "$(compare -metric AE "$work/same.bmp" "$work/same.png" null: 2>&1)"
done

# --help (or -h) and --version print on standard output and end with 0,
# running no command given beside them; the version is the one QUERY
# VERSION gives.
version=$("$cli" 'q version')
usage="usage: quorvel-cli [--size WxH] [--time YYYY-MM-DDTHH:MM:SSZ] [--echo-rc] [-o FILE.png|FILE.bmp]"
while IFS='|' read -r args want; do
  eval "set -- $args"
  got=$("$cli" "$@" 2> /dev/null)
  expect "status $args" 0 "$?"
  expect "output $args" "$(eval echo "\"$want\"")" "$(head -1 <<< "$got")"
done <<'CASES'
--help|$usage
-h 'message not run'|$usage
--version|quorvel-cli ${version#VERSION }
'q version' --version|quorvel-cli ${version#VERSION }
CASES
"$cli" --version > /dev/full 2> /dev/null
expect version-full 3 "$?"

# The picture is written whole or the status says why not.
"$cli" --size 120x90 -o "$work/globe.png" > /dev/null
expect png-exit 0 "$?"
[[ $(head -c 8 "$work/globe.png" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "png-signature: not a PNG file"
ln -s /dev/full "$work/full.png"
ln -s /dev/full "$work/full.bmp"
for name in full.png full.bmp missing/globe.png; do
  err=$("$cli" --size 120x90 -o "$work/$name" 2>&1 > /dev/null)
  expect "status -o $name" 3 "$?"
  [[ $err == *"$work/$name: "* ]] || fail "message -o $name: no line naming the file and the reason: $err"
done
err=$("$cli" 'q version' 2>&1 > /dev/full)
expect stdout-full 3 "$?"
expect stdout-full-message "quorvel-cli: cannot write standard output: No space left on device" "$err"

# A client area too small for a globe gives the background the window would
# show, with the alert; the user asked for nothing that failed.
got=$("$cli" --size 4x4 -o "$work/tiny.bmp" 'set backcolour blue')
expect tiny-exit 0 "$?"
expect tiny-alert "[Error drawing globe...] Sorry, unable to draw the globe as requested:
Globe radius would be zero pixels

Try a different image?" "$got"
expect tiny-pixels "ff0000ff0000ff0000ff0000" \
  "$(od -An -tx1 -j54 -N12 "$work/tiny.bmp" 2>/dev/null | tr -d ' \n')"

# An image that cannot be drawn falls back to the classic map: the picture
# is written, but it is not the one asked for.
printf 'not a jpeg' > "$work/bad.jpg"
"$cli" --size 60x60 -o "$work/fallback.bmp" "set dayimagefile $work/bad.jpg" 'set dayimage file' > /dev/null
expect fallback-exit 1 "$?"
[[ -s $work/fallback.bmp ]] || fail "fallback-written: no picture"

# Text from a UTF-8 terminal reaches the program as Windows-1252 and comes
# back as UTF-8; what Windows-1252 cannot hold becomes '?'.
export LC_ALL=C.UTF-8
while IFS='|' read -r typed shown; do
  got=$("$cli" "set title $typed" 'q title')
  expect "title $typed" "TITLE $shown" "$got"
  got=$(printf 'set title %s\nq title\n' "$typed" | "$cli")
  expect "stdin title $typed" "TITLE $shown" "$got"
done <<'CASES'
café|café
51°30' €5 — “quoted”|51°30' €5 — “quoted”
Łódź|?ód?
日本|??
CASES
got=$("$cli" $'set title a\xffb' 'q title')
expect "malformed UTF-8" "TITLE a?b" "$got"
got=$("$cli" --echo-rc "mark 51°30' 0")
expect degree-sign "rc 0" "$got"
# A label typed in the terminal draws what the same bytes in a macro draw.
printf '; list\nmark 0 0 label caf\xe9\n' > "$work/label.qvm"
"$cli" --size 200x200 --time 2026-06-21T12:00:00Z -o "$work/label-typed.bmp" 'set sunlight off' 'mark 0 0 label café' > /dev/null
"$cli" --size 200x200 --time 2026-06-21T12:00:00Z -o "$work/label-macro.bmp" 'set sunlight off' "macro $work/label.qvm" > /dev/null
cmp -s "$work/label-typed.bmp" "$work/label-macro.bmp" || fail "label-cafe: different pictures"
unset LC_ALL

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all cli checks passed"
