#!/usr/bin/env bash
# Ctrl+C halting Rexx macros in quorvel-cli, with the real interpreter:
# whatever the program does when the interrupt comes (a loop of NOP, of
# commands, a nested macro, a trapped halt, its last command), it ends as
# a halt should, and the next macro of the run is not halted by it.
#   tests/macro/rexx_halt_test.sh path/to/quorvel-cli [rounds]
set -u
. "$(dirname "$0")/../cli/lib.sh"
rounds=${2:-5}
cd "$work" || exit 1
declare -A statuses=()

printf "say 'after ran'\n" > after.qvm
# Each program says "looping" once it is under way: the interrupt must find
# it running, not starting.
printf "say 'looping'\ndo forever; nop; end\n" > nop.qvm
printf "say 'looping'\ndo forever; 'set twilight 6'; end\n" > commands.qvm
printf "'macro nop.qvm'\nsay 'outer resumed'\n" > nested.qvm
printf "signal on halt\nsay 'looping'\ndo forever; nop; end\nhalt: say 'trapped'; exit 6\n" > trapped.qvm
printf "say 'looping'\n'wait +0:0:30'\n" > lastcommand.qvm

# name | macro | its rc | a line the output must hold | a line it must not
# (the interpreter's trace of the halted clause may quote the program)
cases=(
  "nop|nop.qvm|4|[Quorvel command result] Macro 'nop.qvm' halted|"
  "commands|commands.qvm|4|[Quorvel command result] Macro 'commands.qvm' halted|"
  "nested|nested.qvm|4|[Quorvel command result] Macro 'nested.qvm' halted|outer resumed"
  "trapped|trapped.qvm|6|trapped|[Quorvel command result] Macro 'trapped.qvm' halted"
  "last-command|lastcommand.qvm|0|rc 0|[Quorvel command result] Macro 'lastcommand.qvm' halted"
)

if "$cli" 'macro after.qvm' | grep -q 'Rexx for Windows not found'; then
  echo "no Rexx interpreter: skipped"
  exit 77
fi

# The exit status of the same run with a macro that simply returns rc.
baseline() {
  printf 'exit %s\n' "$1" > "exit$1.qvm"
  "$cli" --echo-rc "macro exit$1.qvm" 'macro after.qvm' > /dev/null 2>&1
  echo $?
}

# Waits (at most 10 s) until file holds text.
await() {
  for _ in $(seq 200); do
    grep -qF -- "$2" "$1" && return 0
    sleep 0.05
  done
  return 1
}

for ((round = 1; round <= rounds; round++)); do
  for c in "${cases[@]}"; do
    IFS='|' read -r name macro rc must mustnot <<< "$c"
    out="$work/$name.out"
    "$cli" --echo-rc "macro $macro" 'macro after.qvm' > "$out" 2>&1 &
    pid=$!
    if ! await "$out" looping; then
      fail "$name: the macro never started"; cat "$out"
      kill -KILL "$pid"; wait "$pid" 2>/dev/null; continue
    fi
    # Anywhere in the loop, not just at its first turns.
    sleep "0.$((RANDOM % 3))$((RANDOM % 10))"
    kill -INT "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      fail "$name: still running 10 s after Ctrl+C"; cat "$out"
      kill -KILL "$pid"; wait "$pid" 2>/dev/null; continue
    fi
    wait "$pid"
    status=$?
    text=$(cat "$out")
    problems=()
    grep -qxF -- "$must" <<< "$text" || problems+=("no line '$must'")
    [[ -n "$mustnot" ]] && grep -qxF -- "$mustnot" <<< "$text" && problems+=("a line '$mustnot'")
    [[ $(grep -c ' halted$' <<< "$text") -le 1 ]] || problems+=("more than one halt report")
    # The macro's rc, then the next macro runs whole.
    [[ "$(grep '^rc ' <<< "$text" | tr '\n' ' ')" == "rc $rc rc 0 " ]] || problems+=("rc lines")
    grep -qx 'after ran' <<< "$text" || problems+=("the next macro did not run")
    expected=${statuses[$rc]:-}
    if [[ -z "$expected" ]]; then
      expected=$(baseline "$rc")
      statuses[$rc]=$expected
    fi
    [[ $status -eq $expected ]] || problems+=("exit status $status, not $expected")
    if ((${#problems[@]})); then
      fail "$name (round $round): ${problems[*]}"; printf '%s\n' "$text"
    fi
  done
done

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "all halts behaved (${#cases[@]} cases, $rounds rounds)"
