#!/usr/bin/env bash
# Times `enzcat map --cuts 1` against every break of the same enzymes, in CPU time: once every
# enzyme has passed its count the search of a record ends and the rest of it only has its
# letters that are no base counted. 100 Mb of random bases in one record (60 a line, the same
# every time), with the first 1, 3 and 10 enzymes of the 300-entry catalogue (four- to six-base
# sites) and EcoRI alone; the two run in turn, 11 times (bench/cpu_time.cpp: medians of each and
# of the pairs' ratios). A benchmark, not a test: the figures go into the README by hand.
#   bench/cuts_bench.sh ENZCAT CPU_TIME INPUTS
set -euo pipefail
enzcat="$1" cpu="$2" inputs="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$inputs/cuts"
cd "$inputs/cuts"
[ -f 100mb.fa ] || /usr/bin/python3 - <<'PY'
import random
rng = random.Random(100)
table = bytes.maketrans(bytes(range(256)), b"ACGT" * 64)
with open("100mb.fa", "wb") as out:
    out.write(b">one generated\n")
    left = 100_000_000
    while left > 0:
        n = min(left, 6_000_000)
        chunk = rng.randbytes(n).translate(table)
        out.write(b"\n".join(chunk[k:k + 60] for k in range(0, n, 60)) + b"\n")
        left -= n
PY
printf 'EcoRI                   G/AATTC\r\n' >ecori.enz
for count in 1 3 10; do head -n "$count" "$root/bench/catalogue-300.enz" >"first-$count.enz"; done
. "$root/bench/figure.sh"
echo "enzcat map --cuts 1 against every break (--format tsv), 100 Mb in one record, CPU time:"
for set in ecori first-1 first-3 first-10; do
  set -- $("$cpu" 11 "$enzcat" map --cuts 1 --format tsv "$set.enz" 100mb.fa -- "$enzcat" map \
    --format tsv "$set.enz" 100mb.fa)
  figure "  $set.enz ($(grep -c '' "$set.enz") enzymes), --cuts 1 against every break" "$3" 1.2 \
    "--cuts 1 ${1} s, every break ${2} s"
done
