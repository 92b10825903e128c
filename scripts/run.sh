#!/usr/bin/env bash
# make run: starts Quorvel.exe under wine64 on this display.  Without a
# display it draws the globe of this moment into globe.png with quorvel-cli
# and says how to see the viewer itself.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
log=build/run-build.log
mkdir -p build

# Builds quietly; on failure shows the end of the log.
build() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run: the build failed; the whole log is in $log" >&2
    exit 1
  fi
}
: >"$log"

if [[ -z "${DISPLAY:-}" ]]; then
  # Configured by the Makefile's own rule, so that make test finds the tree as it expects it.
  build make --no-print-directory build/linux/CMakeCache.txt
  build cmake --build build/linux -j "$jobs" --target quorvel-cli
  build/linux/quorvel-cli --size 800x800 -o globe.png
  echo "No display here, so the globe as it is now is in $(pwd)/globe.png."
  echo "To see the viewer itself: run 'make run' in a graphical session (DISPLAY set),"
  echo "or copy the folder build/win64 (Quorvel.exe) to a Windows machine and start it there."
  exit 0
fi

build make --no-print-directory build/win64/CMakeCache.txt
build cmake --build build/win64 -j "$jobs" --target Quorvel

wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[[ -x "$wineserver" ]] || wineserver=$(command -v wineserver)
# The project's own prefix: the user's ~/.wine is never touched.
export WINEPREFIX=$PWD/build/wine-viewer
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "run: preparing a Wine prefix in $WINEPREFIX (once)..."
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w || true
fi
# A bare X server (Xvfb) has no window manager to frame and place windows:
# Wine must do it itself.  On a desktop the window manager's own say holds.
unmanaged=$(grep -c '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null || true)
unmanaged=${unmanaged:-0}
if command -v xprop >/dev/null && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  [[ "$unmanaged" != 0 ]] || "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
else
  [[ "$unmanaged" == 0 ]] || "$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
fi
echo "run: starting build/win64/Quorvel.exe (its settings go to build/win64/Quorvel.ini)"
exec "$wine" build/win64/Quorvel.exe "$@"
