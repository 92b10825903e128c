#!/usr/bin/env bash
# Whole-process time of quorvel-cli against xplanet (Debian package xplanet,
# installed by scripts/setup.sh --tools) drawing the same 1023-pixel view at
# the same moment with the same day and night images, in alternating runs.
#   bench/compare_xplanet.sh [build/linux/quorvel-cli] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/linux/quorvel-cli}
n=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
conf=$work/earth.conf
printf '[earth]\nmap=%s\nnight_map=%s\n' "$root/resources/glday.jpg" "$root/resources/glnight.jpg" > "$conf"
cd "$work"
q=0; x=0
for _ in $(seq "$n"); do
  s=$(date +%s%N)
  "$cli" --size 1023x1023 --time 2026-06-21T12:00:00Z -o q.bmp 'set viewlat 15' 'set viewlon 0' > /dev/null
  e=$(date +%s%N); q=$((q + e - s))
  s=$(date +%s%N)
  xplanet -config "$conf" -projection orthographic -geometry 1023x1023 -num_times 1 \
    -latitude 15 -longitude 0 -date 20260621.120000 -output x.bmp
  e=$(date +%s%N); x=$((x + e - s))
done
echo "quorvel-cli $((q / n / 1000000)) ms, xplanet $((x / n / 1000000)) ms, ratio $(echo "scale=2; $x / $q" | bc)"
