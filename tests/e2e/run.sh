#!/usr/bin/env bash
# End-to-end tests of Quorvel.exe under Wine.
#   tests/e2e/run.sh BUILD_DIR [CASE...]
# BUILD_DIR is a mingw x86_64 build tree holding Quorvel.exe and wintool.exe.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
for cases in "$here"/cases_*.sh; do . "$cases"; done

e2e_start "$1"; shift
trap e2e_stop EXIT
names=("$@")
[ ${#names[@]} -eq 0 ] && names=($(declare -F | awk '{print $3}' | sed -n 's/^case_//p'))
failed=0
for name in "${names[@]}"; do
    if "case_$name" "$E2E_WORK/$name"; then
        echo "ok   $name"
    else
        echo "FAIL $name"
        failed=1
    fi
    # Whatever the case left running goes before the next one starts.
    [ -n "${E2E_VIEWER:-}" ] && { kill "$E2E_VIEWER" 2>/dev/null; wait "$E2E_VIEWER" 2>/dev/null; E2E_VIEWER=; }
done
exit $failed
