#!/usr/bin/env bash
# The live modes between refreshes: CPU time an idle `--every 10m` (and
# `--root` on an Xvfb display) uses over a minute, and the resident memory
# of `--every 1s` and `--root --every 1s` over many refreshes (each second
# stands for a refresh of a long run: an hour of 1-minute refreshes is 60 of
# them).
#   bench/live_idle.sh [quorvel-cli] [idle seconds] [refreshes]
set -uo pipefail
here=$(dirname "$(realpath "$0")")
cli=${1:-$here/../build/linux/quorvel-cli}
idle=${2:-60}
refreshes=${3:-120}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
export TZ=UTC

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system, clock ticks
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }  # kB
hz=$(getconf CLK_TCK)

# CPU time of a process over a quiet interval after its first picture.
idle_cpu() {  # label, pid
  local before after
  sleep 3
  before=$(ticks "$2")
  sleep "$idle"
  after=$(ticks "$2")
  echo "$1: $(((after - before) * 1000 / hz)) ms of CPU in $idle s idle"
}

# Resident memory after the first few refreshes and at the end; with a
# server, its memory too (a background pixmap left behind would show there).
memory() {  # label, pid [server pid]
  local first last server=${3:-}
  sleep 5
  first=$(rss "$2")
  [[ -n $server ]] && first="$first (server $(rss "$server"))"
  sleep "$refreshes"
  last=$(rss "$2")
  [[ -n $server ]] && last="$last (server $(rss "$server"))"
  echo "$1: resident $first kB after 5 refreshes, $last kB after $((refreshes + 5))"
}

"$cli" --every 10m -o "$work/idle.png" < /dev/null > /dev/null &
pids+=($!)
idle_cpu "--every 10m" $!
"$cli" --every 1s -o "$work/busy.png" < /dev/null > /dev/null &
pids+=($!)
memory "--every 1s -o" $!

exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -noreset -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
pids+=($xvfb)
exec 5>&-
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
"$cli" --root --every 10m < /dev/null > /dev/null &
pids+=($!)
idle_cpu "--root --every 10m (1280x1024)" $!
"$cli" --root --every 1s < /dev/null > /dev/null &
pids+=($!)
memory "--root --every 1s (1280x1024)" $! $xvfb
