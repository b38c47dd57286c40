# Sourced by the whole-process benchmarks: how they time a command.

# The median of five runs of a command, in seconds, its output to /dev/null.
median() {
  local times=() k start
  for k in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    times+=($(( $(date +%s%N) - start )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | awk '{ printf "%.3f", $1 / 1e9 }'
}
