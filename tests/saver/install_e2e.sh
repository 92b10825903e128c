#!/usr/bin/env bash
# install.cmd and uninstall.cmd of a 64-bit release folder under Wine's cmd:
#   tests/saver/install_e2e.sh WIN64_BUILD_DIR
# The release is laid out as make dist lays it out, with the stand-in
# viewer (saver-standin.exe) as Quorvel.exe.  Wine's fc.exe is a stub that
# calls every pair of files equal, so a byte comparer with fc's exit codes
# (saver-fc.exe) takes its place in this test's prefix.
#
# Wine runs every program as administrator and its cmd differs from
# Windows' in places; what only real Windows can show is listed in the
# scripts' comments, not tried here.
set -u
build=$(realpath "$1")
src=$(realpath "$(dirname "$0")/../..")
saver=$build/QuorvelSaver.exe
standin=$build/tests/saver/saver-standin.exe
fc=$build/tests/saver/saver-fc.exe
for f in "$saver" "$standin" "$fc"; do
    [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done

. "$src/tests/e2e/harness.sh"
e2e_start "$build" install-e2e
trap e2e_stop EXIT
WINE=$E2E_WINE
work=$E2E_WORK
drive=$WINEPREFIX/drive_c
cp "$fc" "$drive/windows/system32/fc.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;fc.exe=n"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
key='HKLM\Software\Quorvel\Quorvel'
exe_path() { "$WINE" reg query "$key" /v exePath /reg:64 2>/dev/null | tr -d '\r' | sed -n 's/^ *exePath *REG_SZ *//p'; }
has_key() { "$WINE" reg query "$1" /reg:64 >/dev/null 2>&1; }
files_in() { (cd "$1" 2>/dev/null && find . -type f | sort | tr '\n' ' '); }
# Runs a command line under Wine's cmd in folder DIR (a Unix path); its
# output goes to $work/NAME.txt.  The line is written to a batch file as it
# would be typed: Wine would quote it anew as a program argument.
# Wine's cmd reports a program it found but could not start (a failed
# CreateProcess, which happened once in many runs) as a command it
# cannot recognize; the scripts may be run again, so such a run is
# repeated once.  A command that is really missing fails both times.
run_cmd() {  # NAME DIR COMMAND-LINE [INPUT]
    printf '@call %s\r\n@exit /b %%errorlevel%%\r\n' "$3" >"$work/$1.cmd"
    local rc attempt
    for attempt in 1 2; do
        (cd "$2" && printf '%s' "${4:-}" | timeout 120 "$WINE" cmd /c "Z:${work//\//\\}\\$1.cmd" >"$work/$1.out" 2>&1)
        rc=$?
        tr -d '\r' <"$work/$1.out" >"$work/$1.txt"
        grep -q "^Can't recognize '" "$work/$1.txt" || break
        [ "$attempt" = 1 ] && echo "note: $1: Wine's cmd could not start a program; run again" >&2
    done
    return $rc
}

release=$work/release
mkdir -p "$release/macros"
cp "$saver" "$release/QuorvelSaver.exe"
cp "$saver" "$release/QuorvelSaver.scr"
cp "$standin" "$release/Quorvel.exe"
echo readme >"$release/README-windows.txt"
echo manual >"$release/Quorvel3.pdf"
printf '; sample\r\nset viewlat 10\r\n' >"$release/macros/sample.qvm"
printf '/* rexx */\r\n' >"$release/macros/sample-rexx.qvm"
echo notes >"$release/macros/README.txt"
for s in install uninstall; do
    sed 's/@BITS@/64/; s/$/\r/' "$src/saver/$s.cmd.in" >"$release/$s.cmd"
done
shipped=$(printf './%s\n' Quorvel.exe QuorvelSaver.exe QuorvelSaver.scr Quorvel3.pdf README-windows.txt uninstall.cmd \
    macros/sample.qvm macros/sample-rexx.qvm macros/README.txt \
    macros-as-shipped/sample.qvm macros-as-shipped/sample-rexx.qvm macros-as-shipped/README.txt | sort | tr '\n' ' ')
release_files=$(files_in "$release")
scr=$drive/windows/system32/QuorvelSaver.scr

# Checks what an install into the Windows folder WIN (Unix path UNIX) left.
check_installed() {  # CASE WIN UNIX [EXTRA-FILE]
    local left expected=$shipped
    [ -n "${4:-}" ] && expected=$( (echo "$shipped" | tr ' ' '\n'; echo "./$4") | grep . | sort | tr '\n' ' ')
    left=$(files_in "$3")
    [ "$left" = "$expected" ] || fail "$1: installed '$left'"
    [ "$(exe_path)" = "$2Quorvel.exe" ] || fail "$1: exePath '$(exe_path)', expected '$2Quorvel.exe'"
    [ -f "$scr" ] || fail "$1: no QuorvelSaver.scr in the system folder"
}
# Checks that an uninstall removed the registry keys and the screen saver.
check_removed() {  # CASE
    [ -f "$scr" ] && fail "$1: QuorvelSaver.scr still in the system folder"
    has_key "$key" && fail "$1: the key $key is still there"
    has_key 'HKLM\Software\Quorvel' && fail "$1: an empty HKLM\\Software\\Quorvel is left behind"
    [ "$(files_in "$release")" = "$release_files" ] || fail "$1: the release folder changed: $(files_in "$release")"
}

# The name the Screen Saver Settings list is the .scr's string 1; every
# text that tells the user what to choose there must give that name.
saver_name=$(sed -n 's/^ *IDS_SAVER_NAME "\(.*\)"$/\1/p' "$src/resources/saver.rc")
[ -n "$saver_name" ] || fail "no IDS_SAVER_NAME in resources/saver.rc"
for doc in README.md docs/README-windows.txt docs/manual.md; do
    tr -s ' \n' '  ' <"$src/$doc" | grep -Eqi "(choose|listed as) \**\"?$saver_name\"?\**[ .,]" ||
        fail "$doc does not tell the user to choose \"$saver_name\" in the Screen Saver Settings"
done

# 1. A folder with spaces, an ampersand and brackets, quoted, with a
# trailing backslash; the
# installed screen saver finds the installed viewer; the user's own and
# changed macros survive a second install and the uninstall.
dir="$drive/Qv Install & (Co)"
rm -rf "$dir"
run_cmd install1 "$release" 'install.cmd "C:\Qv Install & (Co)\"' || fail "spaces: install.cmd: $(cat "$work/install1.txt")"
check_installed spaces 'C:\Qv Install & (Co)\' "$dir"
grep -q "choose \"$saver_name\" in the Screen Saver Settings" "$work/install1.txt" || fail "spaces: the name Windows lists is not named: $(cat "$work/install1.txt")"
rm -f "$work/standin.log"
QV_STANDIN_LOG='Z:'${work//\//\\}'\standin.log' QV_STANDIN_EXIT=0 timeout 60 "$WINE" 'C:\windows\system32\QuorvelSaver.scr' /s >/dev/null 2>&1 ||
    fail "installed .scr: exit code $?"
grep -q '^cwd=C:\\Qv Install & (Co)$' "$work/standin.log" 2>/dev/null || fail "installed .scr: the viewer did not run in its folder"
printf '[Saver]\r\n' >"$dir/Quorvel.ini"
printf '; mine\r\n' >"$dir/macros/mine.qvm"
printf '; sample, changed\r\n' >"$dir/macros/sample.qvm"
run_cmd install2 "$release" 'install.cmd "C:\Qv Install & (Co)"' || fail "reinstall: $(cat "$work/install2.txt")"
[ "$(tr -d '\r' <"$dir/macros/sample.qvm")" = '; sample, changed' ] || fail "reinstall: a changed sample was overwritten"
grep -q 'kept: sample.qvm$' "$work/install2.txt" || fail "reinstall: the kept sample is not named: $(cat "$work/install2.txt")"
cmp -s "$dir/macros/sample-rexx.qvm" "$release/macros/sample-rexx.qvm" || fail "reinstall: an unchanged sample was touched"
run_cmd uninstall1 "$release" uninstall.cmd || fail "spaces: uninstall.cmd: $(cat "$work/uninstall1.txt")"
left=$(files_in "$dir")
[ "$left" = "./Quorvel.ini ./macros/mine.qvm ./macros/sample.qvm " ] || fail "spaces: uninstall.cmd left '$left'"
check_removed spaces

# 2. The root of a drive, and the uninstall.cmd installed there removing
# itself; another program's key under the vendor key stays.
"$WINE" reg add 'HKLM\Software\Quorvel\Other' /v x /d y /f /reg:64 >/dev/null 2>&1
rm -f "$drive/uninstall.cmd"
before=$(cd "$drive" && ls | sort | tr '\n' ' ')
run_cmd install3 "$release" 'install.cmd C:\' || fail "root: install.cmd: $(cat "$work/install3.txt")"
[ "$(exe_path)" = 'C:\Quorvel.exe' ] || fail "root: exePath '$(exe_path)'"
for f in Quorvel.exe QuorvelSaver.exe Quorvel3.pdf uninstall.cmd macros/sample.qvm macros-as-shipped/sample.qvm; do
    [ -f "$drive/$f" ] || fail "root: C:\\$f not installed"
done
run_cmd uninstall2 "$drive" 'C:\uninstall.cmd' || fail "root: uninstall.cmd: $(cat "$work/uninstall2.txt")"
# Wine's cmd cannot run the "(goto) & del" by which the script removes
# itself (see case 3): there C:\uninstall.cmd stays.
after=$(cd "$drive" && ls | grep -vx uninstall.cmd | sort | tr '\n' ' ')
[ "$after" = "$before" ] || fail "root: C:\\ held '$before' before and '$after' after"
rm -f "$drive/uninstall.cmd"
has_key "$key" && fail "root: the key $key is still there"
has_key 'HKLM\Software\Quorvel\Other' || fail "root: another program's key was deleted"
"$WINE" reg delete 'HKLM\Software\Quorvel' /f /reg:64 >/dev/null 2>&1
check_removed root

# 3. Installing into the folder install.cmd is in: nothing to copy, given
# as a full name and as ".", and the uninstall.cmd there removing all.
for dest in 'C:\QvSelf' '"."'; do
    self=$drive/QvSelf
    rm -rf "$self"
    cp -r "$release" "$self"
    run_cmd self "$self" "install.cmd $dest" || fail "self $dest: install.cmd: $(cat "$work/self.txt")"
    grep -qi 'fail\|violation' "$work/self.txt" && fail "self $dest: $(cat "$work/self.txt")"
    check_installed "self $dest" 'C:\QvSelf\' "$self" install.cmd
    run_cmd uninstall3 "$self" 'C:\QvSelf\uninstall.cmd' || fail "self $dest: uninstall.cmd: $(cat "$work/uninstall3.txt")"
    # A script deletes itself as it ends with "(goto) & del", which Wine's
    # cmd does not know: there the installed uninstall.cmd stays.
    left=$(files_in "$self")
    [ "$left" = "./install.cmd " ] || [ "$left" = "./install.cmd ./uninstall.cmd " ] || fail "self $dest: uninstall.cmd left '$left'"
    check_removed "self $dest"
done

# 4. The folder typed at the prompt, in quotes; a value another program
# keeps in the vendor key stays.
dir=$drive/Qv\ Typed
rm -rf "$dir"
"$WINE" reg add 'HKLM\Software\Quorvel' /v Note /d 'C:\Quorvel' /f /reg:64 >/dev/null 2>&1
run_cmd prompt "$release" install.cmd $'"C:\\Qv Typed"\r\n' || fail "prompt: install.cmd: $(cat "$work/prompt.txt")"
check_installed prompt 'C:\Qv Typed\' "$dir"
run_cmd uninstall4 "$release" uninstall.cmd || fail "prompt: uninstall.cmd: $(cat "$work/uninstall4.txt")"
[ -e "$dir" ] && fail "prompt: uninstall.cmd left $(files_in "$dir")"
"$WINE" reg query 'HKLM\Software\Quorvel' /v Note /reg:64 >/dev/null 2>&1 || fail "prompt: another program's value was deleted"
"$WINE" reg delete 'HKLM\Software\Quorvel' /f /reg:64 >/dev/null 2>&1
check_removed prompt

# 5. A folder that cannot be made says so, and nothing is installed.
echo file >"$drive/QvFile"
run_cmd blocked "$release" 'install.cmd C:\QvFile\sub' && fail "blocked: install.cmd succeeded"
grep -q 'the folder "C:\\QvFile\\sub" could not be created' "$work/blocked.txt" || fail "blocked: $(cat "$work/blocked.txt")"
has_key "$key" && fail "blocked: exePath was written"
[ -f "$scr" ] && fail "blocked: QuorvelSaver.scr was installed"

# 6. The 32-bit release on 64-bit Windows: the 32-bit registry view and
# SysWOW64, where a 32-bit launcher and Windows look.
release32=$work/release32
rm -rf "$release32"
cp -r "$release" "$release32"
for s in install uninstall; do
    sed 's/@BITS@/32/; s/$/\r/' "$src/saver/$s.cmd.in" >"$release32/$s.cmd"
done
scr32=$drive/windows/syswow64/QuorvelSaver.scr
exe_path32() { "$WINE" reg query "$key" /v exePath /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *exePath *REG_SZ *//p'; }
run_cmd install32 "$release32" 'install.cmd C:\Qv32' || fail "32-bit: install.cmd: $(cat "$work/install32.txt")"
[ "$(exe_path32)" = 'C:\Qv32\Quorvel.exe' ] || fail "32-bit: exePath in the 32-bit view '$(exe_path32)'"
[ -z "$(exe_path)" ] || fail "32-bit: exePath written in the 64-bit view"
[ -f "$scr32" ] || fail "32-bit: no QuorvelSaver.scr in SysWOW64"
[ -f "$scr" ] && fail "32-bit: QuorvelSaver.scr put into System32"
run_cmd uninstall32 "$release32" uninstall.cmd || fail "32-bit: uninstall.cmd: $(cat "$work/uninstall32.txt")"
[ -e "$drive/Qv32" ] && fail "32-bit: uninstall.cmd left $(files_in "$drive/Qv32")"
[ -f "$scr32" ] && fail "32-bit: QuorvelSaver.scr still in SysWOW64"
"$WINE" reg query 'HKLM\Software\Quorvel' /reg:32 >/dev/null 2>&1 && fail "32-bit: the vendor key is left in the 32-bit view"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "install e2e: all passed"
