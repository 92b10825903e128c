# Sourced by the whole-process benchmarks.  Times come from bash's own
# clock, in microseconds: reading `date` forks a process, which on a small
# virtual machine added 10 ms or more to every measurement.

# Runs CMD... with its output thrown away; prints how long it took.
elapsed_us() {
  local s e
  s=$EPOCHREALTIME; s=${s/./}
  "$@" > /dev/null
  e=$EPOCHREALTIME; e=${e/./}
  echo $((e - s))
}

# The median of the numbers in FILE (or on standard input), one a line.
median() {
  sort -n "$@" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Microseconds as milliseconds with one decimal.
ms() { echo "scale=1; $1 / 1000" | bc; }
