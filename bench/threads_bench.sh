#!/usr/bin/env bash
# Times `enzcat map --threads` against one thread, and one long record against the same bases
# in many records, each figure printed with its target beside it. A benchmark, not a test: the
# figures go into the README by hand.
#   bench/threads_bench.sh ENZCAT INPUTS
# 300 six-base enzymes (distinct random sites, the same every time), every break (--format tsv):
# - 200 Mb in 24 records and in one record: wall time with every core at most
#   1 / (0.6 x min(cores, 8)) of one thread's, the output the same;
# - one 400 Mb record: CPU time (one thread) at most 1.3 times that of the same bases in 48
#   records.
set -euo pipefail
enzcat="$1" inputs="$2"
mkdir -p "$inputs/threads"
cd "$inputs/threads"

[ -f six-300.enz ] || /usr/bin/python3 - <<'PY'
import random
rng = random.Random(300)
sites, lines = set(), []
while len(lines) < 300:
    site = "".join(rng.choices("ACGT", k=6))
    if site in sites:
        continue
    sites.add(site)
    cut = rng.randint(0, 6)
    lines.append(("Six%03d" % len(lines)).ljust(24) + site[:cut] + "/" + site[cut:] + "\r\n")
open("six-300.enz", "w").write("".join(lines))
PY

# SIZE random bases in RECORDS records, 60 a line, the same every time.
genome() {
  [ -f "$3" ] || /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import random, sys
size, records, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(size)
with open(path, "w") as out:
    for record in range(records):
        out.write(">r%d\n" % (record + 1))
        each = size // records
        for start in range(0, each, 6_000_000):
            chunk = "".join(rng.choices("ACGT", k=min(6_000_000, each - start)))
            out.write("\n".join(chunk[k:k + 60] for k in range(0, len(chunk), 60)) + "\n")
PY
}
genome 200000000 24 200mb-24.fa
genome 200000000 1 200mb-1.fa
genome 400000000 48 400mb-48.fa
genome 400000000 1 400mb-1.fa

cores=$(/usr/bin/python3 -c 'import os; print(len(os.sched_getaffinity(0)))')
# The median of five runs: wall seconds, or CPU seconds (user and system).
timed=$(mktemp)
trap 'rm -f "$timed"' EXIT
median_of() {
  local field=$1 k times=()
  shift
  for k in 1 2 3 4 5; do
    /usr/bin/time -f "%e %U %S" -o "$timed" "$@" >/dev/null 2>&1
    times+=("$(awk -v field="$field" '{ print field == "wall" ? $1 : $2 + $3 }' "$timed")")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 3p
}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"

target=$(awk -v c="$cores" 'BEGIN { printf "%.3f", 1 / (0.6 * (c < 8 ? c : 8)) }')
for input in 200mb-24.fa 200mb-1.fa; do
  one=$(median_of wall "$enzcat" map -j 1 --format tsv six-300.enz "$input")
  all=$(median_of wall "$enzcat" map -j "$cores" --format tsv six-300.enz "$input")
  same=different
  if [ "$("$enzcat" map -j 1 --format tsv six-300.enz "$input" | md5sum)" = \
       "$("$enzcat" map -j "$cores" --format tsv six-300.enz "$input" | md5sum)" ]; then
    same=identical
  fi
  awk -v i="$input" -v a="$all" -v o="$one" -v t="$target" -v c="$cores" -v s="$same" 'BEGIN {
    printf "every break, %s: -j %d %.2f s wall, -j 1 %.2f s: %.3f of one thread (at most %s asked), output %s\n",
      i, c, a, o, a / o, t, s }'
done

long=$(median_of cpu "$enzcat" map -j 1 --format tsv six-300.enz 400mb-1.fa)
many=$(median_of cpu "$enzcat" map -j 1 --format tsv six-300.enz 400mb-48.fa)
awk -v l="$long" -v m="$many" 'BEGIN {
  printf "every break, one 400 Mb record %.2f s CPU, in 48 records %.2f s: %.2f times (at most 1.3 asked)\n",
    l, m, l / m }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
