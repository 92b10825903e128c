#!/usr/bin/env bash
# quorvel-cli as a process: a command-list file on standard input and as a
# macro, the exact console lines, exit codes and a written picture.
#   tests/cli/cli_test.sh path/to/quorvel-cli
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # name, expected text, actual text
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1"; echo "--- expected"; printf '%s\n' "$2"; echo "--- got"; printf '%s\n' "$3"
    failures=$((failures + 1))
  fi
}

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

# Bad arguments: usage and exit status 2.
"$cli" --size 0x5 > /dev/null 2>&1
expect bad-size 2 "$?"
"$cli" --time yesterday > /dev/null 2>&1
expect bad-time 2 "$?"

# A picture of the client area.
"$cli" --size 120x90 --time 2026-06-21T12:00:00Z -o "$work/globe.bmp" 'mark 51.5 0 label London' > /dev/null
expect picture-exit 0 "$?"
size=$(stat -c %s "$work/globe.bmp" 2>/dev/null || echo 0)
expect picture-size 32454 "$size"  # 54-byte header + 120 x 90 x 3

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all cli checks passed"
