#!/usr/bin/env bash
# The memory and CPU of map's fragment outputs, which go out as each record is searched: on a
# generated record of 250 Mb with a withrefm-sized list of REBASE-like enzymes, --fragments, a
# digest's BED, Juicer's file and the BED and GFF3 of every site must peak within the record's
# bases and 64 MiB; on 100 Mb, --fragments of 300 four- and five-base enzymes within the bases
# and 64 MiB, and at most 1.5 times the CPU of every break of them. Each figure is printed with its target beside it. A
# benchmark, not a test.
#   bench/fragments_bench.sh ENZCAT PEAK CPU INPUTS
set -euo pipefail
enzcat="$1" peak="$2" cpu="$3" inputs="$4"
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/figure.sh"
mkdir -p "$inputs/fragments"
cd "$inputs/fragments"

# One record of random bases, 60 a line, the same every time.
record() {
  [ -f "$2" ] || /usr/bin/python3 - "$1" "$2" <<'PY'
import random, sys
size, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(size)
with open(path, "w") as out:
    out.write(">chr%d generated\n" % (size // 1000000))
    for start in range(0, size, 6_000_000):
        chunk = "".join(rng.choices("ACGT", k=min(6_000_000, size - start)))
        out.write("\n".join(chunk[k:k + 60] for k in range(0, len(chunk), 60)) + "\n")
PY
}
record 100000000 100mb.fa
record 250000000 250mb.fa

# A withrefm file the size of REBASE's commercial and characterized enzymes: 4,200 records,
# sites of four to eight bases with IUPAC's codes and N's, carets, cuts outside the site and on
# both sides, beside the Hi-C and ddRAD enzymes by their own names; and a catalogue of 300
# four- and five-base enzymes.
[ -f rebase-like.withrefm ] || /usr/bin/python3 - <<'PY'
import random
rng = random.Random(4200)
def bases(n, codes=""):
    letters = "ACGT" + codes
    return "".join(rng.choice(letters) for _ in range(n))
def record(name, site, sources=""):
    return ("<1>%s\n<2>\n<3>%s\n<4>\n<5>Examplea organismus\n<6>Example collection\n<7>%s\n"
            "<8>Bench, A. (2027) Example J. 1, 1-2.\n\n" % (name, site, sources))
records = [record(*r) for r in (("DpnII", "^GATC", "N"), ("HinfI", "G^ANTC", "N"),
                                ("HindIII", "A^AGCTT", "N"), ("SbfI", "CCTGCA^GG", "N"),
                                ("MspI", "C^CGG", "N"))]
with open("four-five.enz", "w") as catalogue:
    for k in range(300):
        site = bases(4 + k % 2)
        cut = rng.randrange(len(site) + 1)
        catalogue.write("%-24s%s\r\n" % ("Four%d" % k, site[:cut] + "/" + site[cut:]))
        records.append(record("Four%dI" % k, site[:cut] + "^" + site[cut:], "B"))
for k in range(3000):
    site = bases(6, "RY" if k % 5 == 0 else "")
    cut = rng.randrange(7)
    records.append(record("Six%dI" % k, site[:cut] + "^" + site[cut:], "BN" if k % 3 else ""))
for k in range(600):
    site = bases(3) + "N" * (k % 6) + bases(3) if k % 2 else bases(7 + k % 2)
    cut = rng.randrange(len(site) + 1)
    records.append(record("Long%dI" % k, site[:cut] + "^" + site[cut:]))
for k in range(300):
    site = bases(5 + k % 2)
    pair = "(%d/%d)" % (1 + k % 9, 5 + k % 9)
    records.append(record("Iis%dI" % k, site + pair if k % 10 else pair + site + pair))
with open("rebase-like.withrefm", "w") as out:
    out.write("REBASE version 999                                              withrefm.999\n\n"
              "REBASE codes for commercial sources of enzymes\n\n"
              "                B        Bench Supplies One\n"
              "                N        Bench Supplies Two\n\n")
    out.write("".join(records))
PY

# "LABEL: peak P MiB, at most T MiB asked (the bases B MiB and 64)" from the peak tool's line.
within() {
  local label="$1" fasta="$2"
  shift 2
  local bases=$(( ($(stat -c %s "$fasta") * 60 / 61) >> 20 ))
  local line
  line=$("$peak" "$label" "$@")
  local used
  used=$(sed -E 's/.*peak +([0-9.]+) MiB.*/\1/' <<<"$line")
  echo "$line  (at most $((bases + 64)) MiB asked: the bases $bases MiB and 64)$(
    awk -v used="$used" -v most=$((bases + 64)) 'BEGIN { if (used > most) printf "  OVER" }')"
}

echo "enzcat map's fragments, memory (250 Mb, $(grep -c '^<1>' rebase-like.withrefm) REBASE-like enzymes):"
within "  250mb.fa  --fragments --format tsv" 250mb.fa \
  "$enzcat" map --fragments --format tsv rebase-like.withrefm 250mb.fa
within "  250mb.fa  --digest DpnII --format bed" 250mb.fa \
  "$enzcat" map --digest DpnII --format bed rebase-like.withrefm 250mb.fa
within "  250mb.fa  --digest DpnII,HinfI --format juicer" 250mb.fa \
  "$enzcat" map --digest DpnII,HinfI --format juicer rebase-like.withrefm 250mb.fa
within "  250mb.fa  ddRAD SbfI,MspI 300-500 (tsv)" 250mb.fa \
  "$enzcat" map --digest SbfI,MspI --flanked-by SbfI,MspI --length 300-500 --format tsv \
  rebase-like.withrefm 250mb.fa
# The BED and GFF3 of every site, searched and written a window of bases at a time, on one
# thread and on the default threads.
for threads in "-j 1" ""; do
  for format in bed gff3; do
    within "  250mb.fa  --format $format${threads:+ $threads}" 250mb.fa \
      "$enzcat" map --format "$format" $threads rebase-like.withrefm 250mb.fa
  done
done

echo "enzcat map --fragments, 300 four- and five-base enzymes on 100 Mb:"
within "  100mb.fa  --fragments --format tsv" 100mb.fa \
  "$enzcat" map --fragments --format tsv four-five.enz 100mb.fa
set -- $("$cpu" 5 "$enzcat" map --fragments --format tsv four-five.enz 100mb.fa -- \
  "$enzcat" map --format tsv four-five.enz 100mb.fa)
figure "  --fragments against every break, CPU" "$3" 1.5 "--fragments ${1} s, every break ${2} s"
