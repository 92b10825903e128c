#!/usr/bin/env bash
# Prepares, once per machine, the emulated environment that runs the 32-bit
# Windows build: a Debian 13 i386 userland with its 32-bit Wine, run by
# Debian 13's qemu-i386 (user-mode emulation; this kernel cannot run i386
# code, and Debian 12's qemu is ~100x slower at starting Wine).
#   scripts/win32-env/prepare.sh [ROOT]    (default /var/cache/quorvel/i686-wine)
# Safe to run again: a finished ROOT (its READY stamp) returns at once, and an
# interrupted one is finished from where it stopped.  Nothing is added to the
# host's apt sources and no binfmt entry is registered on the host.
# Afterwards ROOT/in-i386 CMD... runs CMD inside, e.g.
#   BIND=$PWD ROOT/in-i386 wine $PWD/build/win32/quorvel-cli.exe -o g.bmp
set -euo pipefail
HERE=$(dirname "$(realpath "$0")")
ROOT=$(realpath -m "${1:-/var/cache/quorvel/i686-wine}")
SUITE=trixie
if [[ -f "$ROOT/READY" ]]; then
  echo "win32-env: ready in $ROOT"
  exit 0
fi
# The reason stays in ROOT/FAILED, where the win32 tests read it.
fail() {
  echo "win32-env: cannot prepare the 32-bit environment: $*" >&2
  { mkdir -p "$ROOT" && echo "$*" >"$ROOT/FAILED"; } 2>/dev/null || true
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "run as root (it needs debootstrap and user namespaces)"
MIRROR=$( { grep -rhoE 'https?://[^ ]+/debian/?$' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null || true; } | head -n 1)
[[ -n "$MIRROR" ]] || MIRROR=http://deb.debian.org/debian
mkdir -p "$ROOT"
# Two runs at once (two checkouts' make test) prepare it once.
exec 9>"$ROOT.lock"
flock 9
if [[ -f "$ROOT/READY" ]]; then
  echo "win32-env: ready in $ROOT"
  exit 0
fi
rm -f "$ROOT/FAILED"
echo "win32-env: preparing $ROOT (about 11 minutes and 270 MB, once)"

need=()
for p in debootstrap gcc libc6-dev xvfb; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# The user-namespace runner first: it tells at once whether this machine can.
gcc -O2 -o "$ROOT/userns-exec" "$HERE/userns-exec.c"
cp "$HERE/in-i386" "$ROOT/in-i386"
"$ROOT/userns-exec" true || fail "this machine does not allow user namespaces"

# qemu-i386 from Debian 13's qemu-user, through a private apt list so the
# host's sources stay as they are.
if [[ ! -x "$ROOT/qemu-i386" ]]; then
  A=$ROOT/apt
  rm -rf "$A"
  mkdir -p "$A/lists/partial" "$A/cache/archives/partial"
  echo "deb $MIRROR $SUITE main" > "$A/sources.list"
  APTO=(-o Dir::Etc::sourcelist="$A/sources.list" -o Dir::Etc::sourceparts=/nonexistent -o APT::Sandbox::User=root
        -o Dir::State::Lists="$A/lists" -o Dir::Cache="$A/cache" -o APT::Architecture=amd64)
  apt-get "${APTO[@]}" -qq update || fail "Debian's archive ($MIRROR) cannot be reached"
  (cd "$A" && apt-get "${APTO[@]}" -qq download qemu-user) || fail "qemu-user could not be fetched"
  dpkg-deb --fsys-tarfile "$A"/qemu-user_*_amd64.deb | tar -xO ./usr/bin/qemu-i386 > "$ROOT/qemu-i386.part"
  chmod 755 "$ROOT/qemu-i386.part"
  mv "$ROOT/qemu-i386.part" "$ROOT/qemu-i386"
  rm -rf "$A"
fi

# The i386 userland: unpacked on the host, configured under emulation
# (container=lxc: debootstrap may not make device nodes in a user namespace).
if [[ ! -f "$ROOT/i386.done" ]]; then
  rm -rf "$ROOT/i386"
  debootstrap --foreign --variant=minbase --arch=i386 "$SUITE" "$ROOT/i386" "$MIRROR" >/dev/null ||
    fail "debootstrap could not fetch the i386 userland"
  "$ROOT/in-i386" env container=lxc /debootstrap/debootstrap --second-stage >/dev/null ||
    fail "the i386 userland did not configure under emulation"
  touch "$ROOT/i386.done"
fi
if [[ ! -f "$ROOT/wine.done" ]]; then
  "$ROOT/in-i386" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends wine wine32 libwine && apt-get clean' >/dev/null ||
    fail "the 32-bit Wine could not be installed"
  touch "$ROOT/wine.done"
fi

# The 32-bit Wine prefix (/root/wine32 inside), made once so no test pays it.
"$ROOT/in-i386" sh -c 'wine wineboot --init; wineserver -w' >/dev/null 2>&1 || true
"$ROOT/in-i386" wine --version || fail "the 32-bit Wine does not start"
touch "$ROOT/READY"
echo "win32-env: ready in $ROOT"
