#!/usr/bin/env bash
# Whole-process time of quorvel-cli reading long lists from standard input
# and writing one 1023-pixel picture at the end: labelled marks, unlabelled
# marks (both at random places) and great-circle lines (a track of random
# steps of up to 2 degrees), 1k to 100k of each.  Prints the median of the
# runs for each size, and the straight line fitted to them (least squares):
# the cost of a line, the fixed cost of a run, and how far the farthest
# size lies off the line.  A cost that grew with the list would bend the
# sizes away from any line; a difference of two sizes (the cost of the
# 9k lines from 1k to 10k, a few milliseconds) is lost in the noise.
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

sizes=(1000 3000 10000 30000 100000)
for kind in labelled unlabelled glines; do
  : > fit
  for count in "${sizes[@]}"; do
    make_list "$kind" "$count"
    : > times
    for _ in $(seq "$n"); do
      elapsed_us "$cli" --size 1023x1023 --time 2026-06-21T12:00:00Z -o out.bmp < "$kind-$count.txt" >> times
    done
    took=$(median times)
    echo "$count $took" >> fit
    echo "$kind $count: $(ms "$took") ms"
  done
  awk -v kind="$kind" '{ x[NR] = $1; y[NR] = $2; sx += $1; sy += $2 }
    END {
      mx = sx / NR; my = sy / NR
      for (i = 1; i <= NR; i++) { sxy += (x[i] - mx) * (y[i] - my); sxx += (x[i] - mx) ^ 2 }
      b = sxy / sxx; a = my - b * mx
      for (i = 1; i <= NR; i++) { r = y[i] - (a + b * x[i]); if (r < 0) r = -r; if (r > worst) { worst = r; at = x[i] } }
      printf "%s: a line costs %.2f us, a run %.1f ms more; the farthest size (%d) lies %.1f ms off the line\n",
        kind, b, a / 1000, at, worst / 1000
    }' fit
done
