#!/usr/bin/env bash
# Whole-process time of a 1023-pixel BMP drawn with the classic map (`set
# dayimage classic`, `set nightimage classic`) as a share of the same
# picture drawn with the built-in images.  The two run in alternation; the
# medians and the median of the pairwise shares (classic / images) are
# printed.  With "uncached" no cache folder can be made, so the run with
# images decodes both images, as the first run on a machine does.
#   bench/classic_map.sh [build/linux/quorvel-cli] [runs] [uncached]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/linux/quorvel-cli}")
n=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TZ=UTC
case "${3:-}" in
  "") ;;
  # A cache home under a plain file: the folder cannot be made.
  uncached) : > not-a-folder; export XDG_CACHE_HOME=$work/not-a-folder/cache ;;
  *) echo "usage: bench/classic_map.sh [quorvel-cli] [runs] [uncached]" >&2; exit 2 ;;
esac
when=(--size 1023x1023 --time 2026-06-21T12:00:00Z)

. "$root/bench/timing.sh"
: > i.times; : > c.times; : > shares
for _ in $(seq "$n"); do
  i=$(elapsed_us "$cli" "${when[@]}" -o i.bmp)
  c=$(elapsed_us "$cli" "${when[@]}" -o c.bmp 'set dayimage classic' 'set nightimage classic')
  echo "$i" >> i.times; echo "$c" >> c.times
  echo "scale=3; $c / $i" | bc >> shares
done
echo "${3:+$3: }images $(ms "$(median i.times)") ms, classic $(ms "$(median c.times)") ms (medians of $n)," \
  "median share $(median shares)"
