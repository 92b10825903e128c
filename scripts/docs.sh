#!/usr/bin/env bash
# Builds the user manual, docs/manual.md, into the PDF that the program's
# help texts name (scripts/manual_name.sh):
#   scripts/docs.sh [OUTPUT.pdf]      (default build/docs/ and that name)
# lowdown turns the Markdown into ms, groff (tbl for the tables, preconv for
# the UTF-8 text) sets it as PDF: together about 11 MB on a fresh machine,
# installed by `scripts/setup.sh --docs`.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/docs/$(scripts/manual_name.sh)}
for tool in lowdown groff; do
    command -v "$tool" >/dev/null || { echo "docs: $tool is not installed (run scripts/setup.sh --docs)" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
# groff's warnings about lines it could not adjust in narrow table cells
# are no fault of the text; anything else it says is shown.
# Text is set ragged right (.na): justified, the narrow table cells would
# be mostly gaps.  Apostrophes and grave accents print as they are typed,
# not as curly quotes: commands and values are copied from the manual.
# Table body cells name their roman font: without it tbl sets the first
# line of a cell in the bold of the heading row.
lowdown -s -Tms docs/manual.md |
    sed -e '1a .na' -e '1a .char '"'"' \\(aq' -e '1a .char ` \\(ga' -e '/^l( l)*\.$/ s/l/lfR/g' -E |
    groff -ms -t -k -Tpdf -wall -W break >"$out.tmp"
mv "$out.tmp" "$out"
echo "docs: $out"
