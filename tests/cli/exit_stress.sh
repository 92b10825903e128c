#!/usr/bin/env bash
# quorvel-cli must end cleanly however busy the RenderThread is when the last
# command returns: each run leaves a pass in progress (one while the built-in
# day image is being decoded) and must exit 0 with every line it printed.
#   tests/cli/exit_stress.sh path/to/quorvel-cli [runs per case]
set -u
cli=$1
runs=${2:-100}
failures=0

check() {  # expected output, command lines...
  local want=$1 got status
  shift
  got=$("$cli" "$@" 2>&1)
  status=$?
  if ((status != 0)) || [[ $got != "$want" ]]; then
    failures=$((failures + 1))
    if ((failures <= 5)); then
      echo "FAIL (exit $status) quorvel-cli $*"; echo "--- expected"; printf '%s\n' "$want"
      echo "--- got"; printf '%s\n' "$got"
    fi
  fi
}

for ((i = 0; i < runs; i++)); do
  check "DIAMETER 597" 'wait redraw +0:0:10' 'q diameter'
  check "VIEWLAT 15
SHOWDRAW ON
SUNLIGHT ON" 'q viewlat' 'q showdraw' 'q sunlight'
  check "DAYIMAGE DEFAULT" 'set dayimage default' 'q dayimage'
done
if ((failures)); then echo "$failures of $((3 * runs)) runs failed"; exit 1; fi
echo "all $((3 * runs)) runs ended cleanly"
