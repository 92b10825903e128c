#!/usr/bin/env bash
# A halt that comes during a Rexx program's last command is taken by a
# one-clause program after it; what the interpreter hands back for that
# program must be freed.  Run with a quorvel-cli built with AddressSanitizer:
# several such halts in one run, and the leak check at its end must find
# nothing (the interpreter keeps the last one it made, so one halt alone
# would not show a leak).
#   tests/macro/rexx_halt_leak_test.sh path/to/quorvel-cli [halts]
set -u
. "$(dirname "$0")/../cli/lib.sh"
halts=${2:-3}
cd "$work" || exit 1

printf "say 'after ran'\n" > after.qvm
if "$cli" 'macro after.qvm' 2>&1 | grep -q 'Rexx for Windows not found'; then
  echo "no Rexx interpreter: skipped"
  exit 77
fi
printf "say 'waiting'\n'wait +0:0:30'\n" > last.qvm

args=()
for ((i = 1; i <= halts; i++)); do args+=("macro last.qvm"); done
"$cli" --echo-rc "${args[@]}" 'macro after.qvm' > out.txt 2> err.txt &
pid=$!
for ((i = 1; i <= halts; i++)); do
  # Waits (at most 10 s) for the i-th program to be in its last command.
  for _ in $(seq 200); do
    [[ $(grep -c '^waiting' out.txt) -ge $i ]] && break
    sleep 0.05
  done
  sleep 1
  kill -INT "$pid"
done
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { fail "still running"; kill -KILL "$pid"; }
wait "$pid"
status=$?
expect "rc lines" "$(printf 'rc 0\n%.0s' $(seq $((halts + 1))))" "$(grep '^rc ' out.txt)"
grep -qx 'after ran' out.txt || fail "the last macro did not run"
expect "exit status" 0 "$status"
grep -q 'LeakSanitizer' err.txt && fail "leaks: $(cat err.txt)"

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "no leak after $halts halts"
