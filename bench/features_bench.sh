#!/usr/bin/env bash
# Times `enzcat map` on GenBank records of many features: the picture (--format svg), which
# stacks them in tracks and names them, and the TSV, which does not read them; prints each run's
# peak memory and time, then the picture's time on 100,000 features against 20,000 (five times
# as many: about five times as long when the layout is n log n, 25 times when it is quadratic).
# A benchmark, not a test: the figures go into the README by hand.
#   bench/features_bench.sh ENZCAT PEAK INPUTS
set -euo pipefail
enzcat="$1" peak="$2" inputs="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"
catalogue="$root/examples/enzymes.enz"
mkdir -p "$inputs/features"
cd "$inputs/features"

# A circular record of 1 Mb of random bases and COUNT CDS features of 200 to 2,000 bases spread
# over it, every other one on the other strand, some across the origin; gzip-compressed. The same
# every time.
record() {
  [ -f "$2" ] || awk -v n="$1" -v size=1000000 'BEGIN {
    printf "LOCUS       features%d %d bp    DNA     circular SYN\n", n, size
    print "FEATURES             Location/Qualifiers"
    printf "     source          1..%d\n", size
    for (k = 0; k < n; ++k) {
      first = (k * 7919) % size + 1
      last = first + 199 + (k * 31) % 1800
      where = last <= size ? first ".." last : "join(" first ".." size ",1.." last - size ")"
      if (k % 2) where = "complement(" where ")"
      printf "     CDS             %s\n                     /gene=\"g%d\"\n", where, k
    }
    print "ORIGIN"
    srand(1)
    split("a c g t", base, " ")
    for (at = 0; at < size; at += 60) {
      line = sprintf("%9d", at + 1)
      for (k = 0; k < 60 && at + k < size; ++k) {
        if (k % 10 == 0) line = line " "
        line = line base[int(rand() * 4) + 1]
      }
      print line
    }
    print "//"
  }' | gzip -1 >"$2"
}

. "$root/bench/timing.sh"

echo "enzcat map on 1 Mb GenBank records of many features ($(grep -c '' "$catalogue") enzymes):"
for count in 20,000 80,000 100,000 2,000,000; do
  file="f${count//,/}.gb.gz"
  record "${count//,/}" "$file"
  for format in tsv svg; do
    "$peak" "  $count features, --format $format" "$enzcat" map --format "$format" "$catalogue" \
      "$file" 2>/dev/null
  done
done
small=$(median "$enzcat" map --format svg "$catalogue" f20000.gb.gz)
large=$(median "$enzcat" map --format svg "$catalogue" f100000.gb.gz)
echo "  --format svg: 100,000 features ${large} s, 20,000 ${small} s:" \
  "$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.1f", a / b }') times (5 for n log n, 25 quadratic)"
