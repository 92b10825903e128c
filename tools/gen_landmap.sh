#!/usr/bin/env bash
# Regenerates resources/landmap_data.cpp, the classic land/water map.
#
# The mask comes from GMT's grdlandmask on the low-resolution GSHHG
# shorelines: 1800 x 900 cells of 0.2 degrees, pixel registration over the
# whole globe, so cell centres run from -179.9 to 179.9 and -89.9 to 89.9.
# Land and islands are 1; ocean, lakes and ponds inside islands are 0 -- a
# lake reads as water on the globe, as it does in a photograph.
#
# Needs the Debian packages gmt and gmt-gshhg-low (scripts/setup.sh --tools)
# and python3.  Same GMT and GSHHG versions give the same bytes.
#   tools/gen_landmap.sh [output.cpp]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${1:-"$root/resources/landmap_data.cpp"}

command -v gmt >/dev/null || { echo "gen_landmap: gmt is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# GMT writes its gmt.history (and gmt.conf, when asked) in the working
# folder: it runs in the scratch folder so that nothing is left behind.
(
  cd "$work"
  # -Dl: low-resolution shorelines; -N ocean/land/lake/island/pond.
  gmt grdlandmask -R-180/180/-90/90 -I0.2 -r -Dl -N0/1/0/1/0 -Gmask.nc
  # One signed byte per cell, bottom (south) row first, each row west to east.
  gmt grd2xyz mask.nc -ZBLc > mask.bin
)

gshhg=$(dpkg-query -W -f='${Version}' gmt-gshhg-low 2>/dev/null || echo unknown)
source="GMT $(gmt --version) grdlandmask -R-180/180/-90/90 -I0.2 -r -Dl -N0/1/0/1/0, GSHHG low resolution $gshhg"

python3 "$here/pack_landmap.py" "$work/mask.bin" "$out" --source "$source"
echo "gen_landmap: wrote $out"
