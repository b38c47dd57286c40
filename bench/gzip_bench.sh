#!/usr/bin/env bash
# Times `enzcat map` on a gzip-compressed genome against the same genome uncompressed, in wall
# time: the decompression runs in a thread of its own, so the .gz costs about what the plain
# file costs. 1 Gb of random bases in 120 records (60 a line, the same every time), gzip -6,
# mapped with the 300-entry catalogue, --cuts 1, as TSV; the two run in turn, seven pairs, the
# median of the pairs' ratios. A benchmark, not a test: the figures go into the README by hand.
#   bench/gzip_bench.sh ENZCAT INPUTS
set -euo pipefail
enzcat="$1" inputs="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$inputs/gzip"
cd "$inputs/gzip"
[ -f 1gb.fa ] || /usr/bin/python3 - <<'PY'
import random
rng = random.Random(52)
table = bytes.maketrans(bytes(range(256)), b"ACGT" * 64)
with open("1gb.fa", "wb") as out:
    for record in range(120):
        out.write(b">chr%d generated\n" % record)
        left = 1_000_000_000 // 120
        while left > 0:
            n = min(left, 6_000_000)
            chunk = rng.randbytes(n).translate(table)
            out.write(b"\n".join(chunk[k:k + 60] for k in range(0, n, 60)) + b"\n")
            left -= n
PY
[ -f 1gb.fa.gz ] || gzip -6 -c 1gb.fa >1gb.fa.gz

# Seconds of wall time of one run, its output to /dev/null.
wall() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
catalogue="$root/bench/catalogue-300.enz"
ratios=() gz=() plain=()
for pair in 1 2 3 4 5 6 7; do
  a=$(wall "$enzcat" map --cuts 1 --format tsv "$catalogue" 1gb.fa.gz)
  b=$(wall "$enzcat" map --cuts 1 --format tsv "$catalogue" 1gb.fa)
  gz+=("$a") plain+=("$b") ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
done
middle() { printf '%s\n' "$@" | sort -n | sed -n 4p; }
. "$root/bench/figure.sh"
figure "enzcat map --cuts 1 --format tsv, 1 Gb in 120 records, gzip against plain, wall" \
  "$(middle "${ratios[@]}")" 1.15 "1gb.fa.gz $(middle "${gz[@]}") s, 1gb.fa $(middle "${plain[@]}") s"
