#!/usr/bin/env bash
# Whole-process time of quorvel-cli reading long lists from standard input
# and writing one 1023-pixel picture at the end: labelled marks, unlabelled
# marks (both at random places) and great-circle lines (a track of random
# steps of up to 2 degrees), 1k, 10k and 100k of each.  Prints the median
# of the runs for each, and the cost of a line beyond the 1k run: over the
# next 9k lines and over the next 99k (equal when the cost is linear; the
# first is the less exact, a few tens of milliseconds in all).
#   bench/long_lists.sh [build/linux/quorvel-cli] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/linux/quorvel-cli}")
n=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TZ=UTC

# The same pseudo-random places every time.
make_list() {  # kind count
  awk -v kind="$1" -v count="$2" 'BEGIN {
    srand(18);
    for (i = 0; i < count; i++) {
      lat = -80 + 160 * rand(); lon = -180 + 360 * rand();
      if (kind == "labelled") printf "mark %.2f %.2f label M%d\n", lat, lon, i;
      else if (kind == "unlabelled") printf "mark %.2f %.2f\n", lat, lon;
      else {  # a track: steps of up to 2 degrees
        if (i > 0) { lat = last_lat - 2 + 4 * rand(); lon = last_lon - 2 + 4 * rand() }
        if (lat > 80) lat = 80; if (lat < -80) lat = -80;
        if (lon > 180) lon -= 360; if (lon < -180) lon += 360;
        last_lat = lat; last_lon = lon;
        printf "gline %.2f %.2f\n", lat, lon;
      }
    }
  }' > "$1-$2.txt"
}
. "$root/bench/timing.sh"

for kind in labelled unlabelled glines; do
  declare -A took=()
  for count in 1000 10000 100000; do
    make_list "$kind" "$count"
    : > times
    for _ in $(seq "$n"); do
      elapsed_us "$cli" --size 1023x1023 --time 2026-06-21T12:00:00Z -o out.bmp < "$kind-$count.txt" >> times
    done
    took[$count]=$(median times)
    echo "$kind $count: $(ms "${took[$count]}") ms"
  done
  short=$(echo "scale=3; (${took[10000]} - ${took[1000]}) / 9000" | bc)
  long=$(echo "scale=3; (${took[100000]} - ${took[1000]}) / 99000" | bc)
  echo "$kind: a line costs $short us from 1k to 10k, $long us from 1k to 100k" \
    "(ratio $(echo "scale=2; $long / $short" | bc); 1.0: linear)"
done
