#!/usr/bin/env bash
# Prints the file name of the user manual as the program's help texts give
# it (resources/help_strings.rc), so that the PDF the release ships is the
# one Help sends the user to.  Fails unless the texts agree on one name.
set -euo pipefail
cd "$(dirname "$0")/.."
names=$(grep -o '[A-Za-z0-9_-]*\.pdf' resources/help_strings.rc | sort -u)
[ -n "$names" ] && [ "$(echo "$names" | wc -l)" = 1 ] ||
    { echo "manual_name: the help texts name '${names//$'\n'/ }' as the manual" >&2; exit 1; }
echo "$names"
