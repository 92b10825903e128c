#!/usr/bin/env bash
# Whole-process time of quorvel-cli against xplanet (Debian package xplanet,
# installed by scripts/setup.sh --tools) drawing the same lit, tilted
# 1023-pixel view (15 N 0 E, sunlight and shading as a new window has them)
# at the same moment with the same day and night images.  The two run in
# alternation, so that a change in the machine's load hits both alike; the
# medians and the median of the pairwise ratios are printed.  Both write
# the same kind of file: BMP unless png is asked for.
#   bench/compare_xplanet.sh [build/linux/quorvel-cli] [runs] [bmp|png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/linux/quorvel-cli}")
n=${2:-21}
type=${3:-bmp}
[[ $type == bmp || $type == png ]] || { echo "compare_xplanet: bmp or png, not $type" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
conf=$work/earth.conf
printf '[earth]\nmap=%s\nnight_map=%s\n' "$root/resources/glday.jpg" "$root/resources/glnight.jpg" > "$conf"
cd "$work"
# Under UTC a new window looks at 15 N 0 E.
export TZ=UTC
view=$("$cli" 'q viewlat' 'q viewlon' 'q sunlight' | tr '\n' ' ')
[[ $view == "VIEWLAT 15 VIEWLON 0 SUNLIGHT ON " ]] || { echo "unexpected default view: $view" >&2; exit 1; }

# Times come from bash's own clock, in microseconds: reading `date` forks a
# process, which on a small virtual machine added 10 ms or more to every
# measurement.
: > q.times; : > x.times; : > ratios
for _ in $(seq "$n"); do
  s=$EPOCHREALTIME; s=${s/./}
  "$cli" --size 1023x1023 --time 2026-06-21T12:00:00Z -o q.$type > /dev/null
  e=$EPOCHREALTIME; e=${e/./}; q=$((e - s))
  s=$EPOCHREALTIME; s=${s/./}
  xplanet -config "$conf" -projection orthographic -geometry 1023x1023 -num_times 1 \
    -latitude 15 -longitude 0 -date 20260621.120000 -output x.$type
  e=$EPOCHREALTIME; e=${e/./}; x=$((e - s))
  echo "$q" >> q.times; echo "$x" >> x.times
  echo "scale=3; $x / $q" | bc >> ratios
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "$type: quorvel-cli $(echo "scale=1; $(median q.times) / 1000" | bc) ms," \
  "xplanet $(echo "scale=1; $(median x.times) / 1000" | bc) ms (medians of $n)," \
  "median ratio $(median ratios)"
