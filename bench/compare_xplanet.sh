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

. "$root/bench/timing.sh"
: > q.times; : > x.times; : > ratios
for _ in $(seq "$n"); do
  q=$(elapsed_us "$cli" --size 1023x1023 --time 2026-06-21T12:00:00Z -o q.$type)
  x=$(elapsed_us xplanet -config "$conf" -projection orthographic -geometry 1023x1023 -num_times 1 \
    -latitude 15 -longitude 0 -date 20260621.120000 -output x.$type)
  echo "$q" >> q.times; echo "$x" >> x.times
  echo "scale=3; $x / $q" | bc >> ratios
done
echo "$type: quorvel-cli $(ms "$(median q.times)") ms, xplanet $(ms "$(median x.times)") ms (medians of $n)," \
  "median ratio $(median ratios)"
