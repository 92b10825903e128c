#!/usr/bin/env bash
# The -o file: a failed write (a full disk, a read-only folder) leaves the
# picture that was there and no other file; what is not a regular file (a
# FIFO, a folder) is refused at once; Ctrl+C ends a run that waits for its
# input.  The full and read-only folders are small tmpfs mounts (root only;
# without root those cases are reported as skipped).
#   tests/cli/output_test.sh path/to/quorvel-cli
set -u
. "$(dirname "$0")/lib.sh"
mounts=()
trap 'for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done; rm -rf "$work"' EXIT

# Only the pictures the test put there are left in a folder.
expect_files() {  # name, folder, expected names
  local got
  got=$(cd "$2" && ls -A | tr '\n' ' ')
  expect "$1 files" "$3" "$got"
}

# Refused at once, with a line naming the file, whatever the name holds.
mkfifo "$work/fifo.png"
mkdir "$work/folder.png"
ln -s "$work/fifo.png" "$work/link-to-fifo.bmp"
for name in fifo.png folder.png link-to-fifo.bmp; do
  err=$(timeout 30 "$cli" --size 60x60 -o "$work/$name" 'q viewlat' 2>&1 > /dev/null)
  expect "status -o $name" 3 "$?"
  expect "message -o $name" "quorvel-cli: cannot write $work/$name: not a regular file" "$err"
done
[[ -p $work/fifo.png && -d $work/folder.png && -L $work/link-to-fifo.bmp ]] || fail "refused targets changed"

# A picture replaces the file a link names (the link stays) and keeps the
# file's permissions.
"$cli" --size 60x60 -o "$work/real.png" > /dev/null
chmod 640 "$work/real.png"
ln -s real.png "$work/link.png"
"$cli" --size 80x80 -o "$work/link.png" > /dev/null
expect link-status 0 "$?"
[[ -L $work/link.png ]] || fail "link-kept: the link was replaced"
expect link-target "PNG 80x80 640" "$(identify -format '%m %wx%h ' "$work/real.png" 2>/dev/null)$(stat -c %a "$work/real.png")"

# Ctrl+C while the program waits for its next input line ends it.
mkfifo "$work/input"
"$cli" -o "$work/waiting.png" < "$work/input" > "$work/waiting.out" 2> "$work/waiting.err" &
pid=$!
exec 7> "$work/input"
echo 'q viewlat' >&7
for ((i = 0; i < 100; i++)); do [[ -s $work/waiting.out ]] && break; sleep 0.1; done
kill -INT $pid
for ((i = 0; i < 100; i++)); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  fail "ctrl-c-waiting: still running 10 s after Ctrl+C"
  kill -KILL $pid
fi
wait $pid
expect ctrl-c-status 1 "$?"
exec 7>&-
expect ctrl-c-message "quorvel-cli: interrupted; no picture written" "$(cat "$work/waiting.err")"
[[ -e $work/waiting.png ]] && fail "ctrl-c-no-picture: a picture was written"

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP full and read-only folders: not root"
else
  # A full disk: the 300x300 picture there stays whole when a 600x600 one
  # does not fit, and a new name is not left behind empty.
  mkdir "$work/full"
  if mount -t tmpfs -o size=600k tmpfs "$work/full"; then
    mounts+=("$work/full")
    for ext in bmp png; do
      "$cli" --size 300x300 --time 2026-06-21T12:00:00Z -o "$work/full/old.$ext" > /dev/null
      cp "$work/full/old.$ext" "$work/old.$ext"
    done
    dd if=/dev/urandom of="$work/full/filler" bs=4k 2> /dev/null
    for ext in bmp png; do
      err=$("$cli" --size 600x600 -o "$work/full/old.$ext" 2>&1 > /dev/null)
      expect "full-status $ext" 3 "$?"
      expect "full-message $ext" "quorvel-cli: cannot write $work/full/old.$ext: No space left on device" "$err"
      cmp -s "$work/full/old.$ext" "$work/old.$ext" || fail "full-kept $ext: the old picture changed"
      "$cli" --size 600x600 -o "$work/full/new.$ext" > /dev/null 2>&1
      expect "full-new-status $ext" 3 "$?"
    done
    expect_files full-disk "$work/full" "filler old.bmp old.png "
  else
    fail "full: cannot mount a tmpfs"
  fi

  # A folder that has become read-only.
  mkdir "$work/ro"
  if mount -t tmpfs -o size=2m tmpfs "$work/ro"; then
    mounts+=("$work/ro")
    "$cli" --size 100x100 -o "$work/ro/old.png" > /dev/null
    cp "$work/ro/old.png" "$work/ro-old.png"
    mount -o remount,ro "$work/ro"
    err=$("$cli" --size 120x120 -o "$work/ro/old.png" 2>&1 > /dev/null)
    expect ro-status 3 "$?"
    expect ro-message "quorvel-cli: cannot write $work/ro/old.png: Read-only file system" "$err"
    cmp -s "$work/ro/old.png" "$work/ro-old.png" || fail "ro-kept: the old picture changed"
    expect_files read-only "$work/ro" "old.png "
  else
    fail "ro: cannot mount a tmpfs"
  fi
fi

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all output checks passed"
