#!/usr/bin/env bash
# enzcat map's BED and GFF3 as their peers read them, on the examples, a FASTA of two records and
# a generated circular record with sites across its origin:
#   gff3: `gt gff3validator -typecheck so` accepts every GFF3 file (genometools);
#   bed:  `bedtools sort -faidx` (the records in the order read) leaves every BED file in the
#         same order of chromosome and start, with the same lines (bedtools promises no order
#         among lines that start together).
# Status 77, skipped, when the peer is not installed.
#   check_tracks.sh gff3|bed ROOT ENZCAT
set -euo pipefail
mode="$1" root="$2" enzcat="$3"
peer=$([[ $mode == gff3 ]] && echo gt || echo bedtools)
if ! command -v "$peer" >/dev/null; then
  echo "$peer is not installed (Debian's $([[ $mode == gff3 ]] && echo genometools || echo bedtools)): skipped"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A circular record of 3,000 bases with sites across its origin and cuts past it, and a FASTA of
# two records, the first one's name one GFF3 escapes.
python3 - "$scratch/circle.gb" "$scratch/two.fa" <<'PYTHON'
import random, sys
rng = random.Random(53)
bases = "".join(rng.choice("ACGT") for _ in range(3000))
# EcoRI's site across the origin, BaeI's within, BsaI's just before the end (its cuts past it).
bases = "AATTC" + bases[5:1500] + "ACAAAAGTACC" + bases[1511:2990] + "GGTCTCAAA" + "G"
with open(sys.argv[1], "w") as out:
    out.write("LOCUS       circle3000              %d bp    DNA     circular SYN 01-JAN-2027\n" % len(bases))
    out.write("ORIGIN\n")
    for k in range(0, len(bases), 60):
        line = " ".join(bases[j:j + 10] for j in range(k, min(k + 60, len(bases)), 10))
        out.write("%9d %s\n" % (k + 1, line))
    out.write("//\n")
with open(sys.argv[2], "w") as out:
    for name in ("chr#2=b;x second", "chr1 first"):
        out.write(">%s\n%s\n" % (name, "".join(rng.choice("ACGT") for _ in range(5000))))
PYTHON
runs=(
  "$root/examples/sample.withrefm $root/examples/pexample.gb"
  "$root/examples/enzymes.enz $root/examples/pexample.gb"
  "$root/examples/sample.withrefm $scratch/circle.gb"
  "$root/tests/fixtures/emboss/same.withrefm $scratch/circle.gb"
  "$root/examples/sample.withrefm $scratch/two.fa"
  "$root/examples/sample.withrefm $root/tests/fixtures/sequences/two.fa.gz $scratch/circle.gb"
)
failed=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086  # each run is the two or three paths it names
  set -- $run
  if [[ $mode == gff3 ]]; then
    "$enzcat" map --format gff3 "$@" >"$scratch/sites.gff3"
    # The run with the generated circle has a site across its origin, ending past base 3000.
    if [[ $* == *circle.gb* ]] && ! awk -F'\t' '$3 ~ /site$/ && $5 > 3000 { found = 1 }
        END { exit !found }' "$scratch/sites.gff3"; then
      echo "map --format gff3 $*: no site across the origin"
      failed=1
    fi
    if ! gt gff3validator -typecheck so "$scratch/sites.gff3" >"$scratch/said" 2>&1; then
      echo "gt gff3validator refuses map --format gff3 $*:"
      cat "$scratch/said"
      failed=1
    fi
  else
    "$enzcat" map --format bed "$@" >"$scratch/sites.bed"
    # The chromosomes in the order read, as a FASTA index names them.
    cut -f1 "$scratch/sites.bed" | uniq | awk '{ print $1 "\t1000000" }' >"$scratch/order.fai"
    bedtools sort -faidx "$scratch/order.fai" -i "$scratch/sites.bed" >"$scratch/sorted.bed"
    if ! cmp -s <(cut -f1,2 "$scratch/sites.bed") <(cut -f1,2 "$scratch/sorted.bed") ||
      ! cmp -s <(sort "$scratch/sites.bed") <(sort "$scratch/sorted.bed"); then
      echo "bedtools sort reorders map --format bed $*:"
      diff "$scratch/sites.bed" "$scratch/sorted.bed" | head -20
      failed=1
    fi
    if [[ $(wc -l <"$scratch/sites.bed") -lt 20 ]]; then
      echo "map --format bed $* wrote too few sites to compare"
      failed=1
    fi
  fi
done
[[ $failed == 0 ]] && echo "$mode: every file as $peer reads it"
exit $failed
