# Shared by the quorvel-cli process tests: the program under test, a scratch
# folder removed at the end, and a comparison and a report that count
# failures.
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # name, expected text, actual text
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1"; echo "--- expected"; printf '%s\n' "$2"; echo "--- got"; printf '%s\n' "$3"
    failures=$((failures + 1))
  fi
}

fail() {  # what went wrong
  echo "FAIL $*"
  failures=$((failures + 1))
}
