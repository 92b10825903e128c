#!/usr/bin/env bash
# quorvel-cli --ini: the settings a viewer saved give the picture the
# viewer would show, the file is only read, and bad arguments are refused.
#   tests/cli/ini_test.sh path/to/quorvel-cli
set -u
. "$(dirname "$0")/lib.sh"

# As the viewer writes it on Windows: CR LF line ends, two sections.
printf '[Globe]\r\nSettings=40 -30 +0 011010 100001110 010 100 100000 300 12 0\r\nColours=BLACK WHITE RED DARKBLUE\r\n' > "$work/Quorvel.ini"
printf 'DayImage=C:\\Images\\day.jpg\r\nPosition=0 0 800 600 12 500 12 600\r\n' >> "$work/Quorvel.ini"
printf '[Saver]\r\nSettings=-10 100 +0 011010 001001110 110 010 010000 60 6 0\r\nColours=BLACK DARKBLUE GREEN DARKBLUE\r\n' >> "$work/Quorvel.ini"
cp "$work/Quorvel.ini" "$work/before.ini"

got=$("$cli" --ini "$work/Quorvel.ini" 'q viewlat viewlon sunlight twilight refresh gridcolor landcolor gridlat dayimage nightimage' \
  'q dayimagefile' 'set viewlat 0')
expect globe-section "VIEWLAT 40
VIEWLON -30
SUNLIGHT OFF
TWILIGHT 12
REFRESH 300
GRIDCOLOR WHITE
LANDCOLOR RED
GRIDLAT 10
DAYIMAGE CLASSIC
NIGHTIMAGE CLASSIC
DAYIMAGEFILE C:\\Images\\day.jpg" "$got"
cmp -s "$work/Quorvel.ini" "$work/before.ini" || fail "the settings file was written"

got=$("$cli" --ini "$work/Quorvel.ini" --section saver 'q viewlat viewlon landcolor')
expect saver-section "VIEWLAT -10
VIEWLON 100
LANDCOLOR GREEN" "$got"

# The picture from the file equals the one the same settings give by commands.
when=(--time 2026-03-20T12:00:00Z --size 200x160)
"$cli" "${when[@]}" --ini "$work/Quorvel.ini" -o "$work/from-ini.png"
rc1=$?
"$cli" "${when[@]}" -o "$work/from-commands.png" 'set viewlat 40' 'set viewlon -30' 'set sunlight off' \
  'set twilight 12' 'set gridcolor white' 'set landcolor red' 'set gridlat 10' 'set dayimage classic' \
  'set nightimage classic'
rc2=$?
expect picture-status "0 0" "$rc1 $rc2"
cmp -s "$work/from-ini.png" "$work/from-commands.png" || fail "the pictures differ"

# Refused arguments: exit status 2 and a line that says why.
for args in "--ini $work/missing.ini" "--ini" "--section Saver" "--ini $work/Quorvel.ini --section"; do
  # shellcheck disable=SC2086
  err=$("$cli" $args 2>&1 >/dev/null </dev/null)
  rc=$?
  expect "refused: $args" "2" "$rc"
  [[ "$err" == quorvel-cli:* ]] || fail "no reason given for: $args"
done
err=$("$cli" --ini "$work/missing.ini" 'q viewlat' 2>&1 >/dev/null)
[[ "$err" == *missing.ini* ]] || fail "the error does not name the file: $err"

# A file far larger than any settings file is refused at once, without
# reading it (sparse: it takes no room), and so is one that only grows
# past the limit; a FIFO is refused without waiting for a writer.
truncate -s 64G "$work/huge.ini"
head -c 9000000 /dev/zero | tr '\0' '\n' >"$work/newlines.ini"
mkfifo "$work/fifo.ini"
for name in huge newlines fifo; do
  err=$(timeout 20 "$cli" --ini "$work/$name.ini" 'q viewlat' 2>&1 >/dev/null)
  rc=$?
  expect "refused: $name" "2" "$rc"
  [[ "$err" == *"$name.ini"* ]] || fail "the error does not name the file: $err"
done
[[ "$(timeout 20 "$cli" --ini "$work/huge.ini" 2>&1)" == *"larger than 8 MiB"* ]] || fail "no reason for a huge file"
rm -f "$work/huge.ini" "$work/newlines.ini" "$work/fifo.ini"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all ini cases passed"
