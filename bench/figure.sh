# Sourced by scripts/bench and the benchmarks under bench/: how a figure is printed against the
# target it is asked to meet, the same way for every benchmark.
#
#   figure NAME VALUE TARGET [DETAIL]
#
# prints "NAME: VALUE (at most TARGET) met" or "... not met", then "; DETAIL" when given (the
# timings the figure comes from). TARGET "-" is a figure with no target: "NAME: VALUE (no
# target)". A target is always an upper bound: give a figure that must be large as its inverse
# (one thread's time over N threads', not the speed-up). With ENZSPLIT_FIGURES naming a file, the
# line is also added to it, for scripts/bench's list of every figure at its end.
figure() {
  local name="$1" value="$2" target="$3" detail="${4:+; $4}" line
  if [ "$target" = - ]; then
    line="$name: $value (no target)$detail"
  elif awk -v v="$value" -v t="$target" 'BEGIN { exit !(v + 0 <= t + 0) }'; then
    line="$name: $value (at most $target) met$detail"
  else
    line="$name: $value (at most $target) not met$detail"
  fi
  echo "$line"
  if [ -n "${ENZSPLIT_FIGURES:-}" ]; then echo "$line" >>"$ENZSPLIT_FIGURES"; fi
}
