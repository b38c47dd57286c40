#!/usr/bin/env bash
# Times `enzcat map` on generated genomes against the floor, `wc -l` of the same file (one pass
# over its bytes), and against EMBOSS restrict where it is installed; prints the ratios and the
# peak memory. A benchmark, not a test: the figures go into the README by hand.
#   bench/map_bench.sh ENZCAT ENZSPLIT PEAK INPUTS
# The catalogue is the first 300 enzymes of one REBASE release (Biopython's, written in EMBOSS's
# layout by scripts/crosscheck and read by enzcat import) when Biopython is installed, else
# bench/catalogue-300.enz.
set -euo pipefail
enzcat="$1" enzsplit="$2" peak="$3" inputs="$4"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$inputs/map"
cd "$inputs/map"

catalogue="$root/bench/catalogue-300.enz"
if /usr/bin/python3 -c 'import Bio.Restriction' 2>/dev/null; then
  [ -f release/part0.enz ] || "$root/scripts/crosscheck" --enzcat "$enzcat" --work release \
    --release-only
  catalogue="$inputs/map/release/part0.enz"
fi

# Random bases, 60 a line, the same every time.
genome() {
  [ -f "$2" ] || /usr/bin/python3 - "$1" "$2" <<'PY'
import random, sys
size, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(size)
with open(path, "w") as out:
    out.write(">generated %d bases\n" % size)
    for start in range(0, size, 6_000_000):
        chunk = "".join(rng.choices("ACGT", k=min(6_000_000, size - start)))
        out.write("\n".join(chunk[k:k + 60] for k in range(0, len(chunk), 60)) + "\n")
PY
}
genome 1000000 1mb.fa
genome 20000000 20mb.fa
genome 100000000 100mb.fa

. "$root/bench/timing.sh"
. "$root/bench/figure.sh"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

echo "enzcat map, $(grep -c '' "$catalogue")-entry catalogue ($catalogue):"
for size in 20mb 100mb; do
  map=$(median "$enzcat" map --cuts 1 --format tsv "$catalogue" "$size.fa")
  floor=$(median wc -l "$size.fa")
  echo "  $size.fa  map --cuts 1 --format tsv ${map} s, wc -l ${floor} s: $(ratio "$map" "$floor") times"
  "$peak" "  $size.fa  peak memory" "$enzcat" map --cuts 1 --format tsv "$catalogue" "$size.fa"
done

# Against the floor of a search (bench/map_floor.c: read, encode, one lookup a position, count),
# in CPU time, the two run in turn (bench/cpu_time.cpp: medians of each and of the pairs' ratios):
# all hits as TSV of the catalogue's enzymes of six bases or more, of four and five bases; the
# peak memory of all hits; many reads against the same bases as one record; a system that gives
# no huge pages.
tools="$(dirname "$enzcat")/../bench"
mapfloor="$tools/enzsplit_map_floor"
if [ -x "$mapfloor" ]; then
  cpu="$tools/enzsplit_cpu_time"
  # "MAP FLOOR RATIO" of 11 runs in turn, the ratio printed against the target (figure.sh); a
  # target of "-" is a figure measured for what it shows, with none asked.
  against() {
    local label="$1" target="$2"
    shift 2
    set -- $("$cpu" 11 "$@")
    figure "  $label, CPU" "$3" "$target" "${1} s against ${2} s, medians of 11 run in turn"
  }
  awk '{ site = substr($0, 25); sub(/[ \r].*/, "", site); gsub("/", "", site)
         if (length(site) >= 6) print }' "$catalogue" >six-plus.enz
  awk '{ site = substr($0, 25); sub(/[ \r].*/, "", site); gsub("/", "", site)
         if (length(site) == 4 || length(site) == 5) print }' "$catalogue" >four-five.enz
  for set in six-plus:6 four-five:10; do
    against "20mb.fa  all hits as TSV, $(grep -c '' "${set%:*}.enz") enzymes (${set%:*})" \
      "${set#*:}" "$enzcat" map --format tsv "${set%:*}.enz" 20mb.fa -- "$mapfloor" \
      "${set%:*}.enz" 20mb.fa
  done
  # Whatever the hits, the bases held and at most 48 MiB more.
  for size in 20mb 100mb; do
    "$peak" "  $size.fa  all hits (four-five), peak memory; the file $(( $(stat -c %s "$size.fa") >> 20 )) MiB" \
      "$enzcat" map --format tsv four-five.enz "$size.fa"
  done
  [ -f reads.fq ] || /usr/bin/python3 - <<'PY'
import random
rng = random.Random(7)
with open("reads.fq", "w") as fq, open("reads-one.fa", "w") as fa:
    joined = []
    for i in range(50000):
        bases = "".join(rng.choices("ACGT", k=150))
        joined.append(bases)
        fq.write("@r%d\n%s\n+\n%s\n" % (i, bases, "I" * 150))
    text = "".join(joined)
    fa.write(">one\n" + "\n".join(text[k:k + 60] for k in range(0, len(text), 60)) + "\n")
PY
  against "50,000 reads of 150 bases, all hits, against the same bases as one record" 1.5 \
    "$enzcat" map --format tsv "$catalogue" reads.fq -- "$enzcat" map --format tsv "$catalogue" \
    reads-one.fa
  # With --cuts 1 one record drops every enzyme past two cuts after its first megabase and
  # prints nothing; each read is searched for every enzyme and prints its own unique cutters
  # (1.4 million lines): not the same work, so no target; the target is against one record's
  # every hit, the same search.
  against "50,000 reads, --cuts 1, against the same bases as one record --cuts 1" - \
    "$enzcat" map --cuts 1 --format tsv "$catalogue" reads.fq -- "$enzcat" map --cuts 1 \
    --format tsv "$catalogue" reads-one.fa
  against "50,000 reads, --cuts 1, against one record's every hit" 1.5 \
    "$enzcat" map --cuts 1 --format tsv "$catalogue" reads.fq -- "$enzcat" map --format tsv \
    "$catalogue" reads-one.fa
  # A system that gives no huge pages on request: the same run with them off for the process;
  # then what the machine itself charges a plain C program that holds the file (bench/hold_file.c).
  without="$tools/enzsplit_without_huge_pages"
  against "100mb.fa  map --cuts 1 --format tsv without huge pages, against with them" 1.2 \
    "$without" "$enzcat" map --cuts 1 --format tsv "$catalogue" 100mb.fa -- "$enzcat" map \
    --cuts 1 --format tsv "$catalogue" 100mb.fa
  against "100mb.fa  the file held in C without huge pages, against with them (the machine's)" \
    "-" "$without" "$tools/enzsplit_hold_file" 100mb.fa -- "$tools/enzsplit_hold_file" 100mb.fa
fi

# The catalogue's enzymes of six bases or more (enzsplit's 6BASE.ENZ), all hits as TSV, against
# restrict -sitelen 6 -enzymes all on the same release; then the same enzymes on both sides: the
# release's every enzyme with a site of six bases or more, given to restrict by name.
mkdir -p six && (cd six && printf '\r' | "$enzsplit" "$catalogue" >/dev/null)
six="$inputs/map/six/6BASE.ENZ"
map=$(median "$enzcat" map --format tsv "$six" 1mb.fa)
echo "  1mb.fa  map --format tsv, the $(grep -c '' "$six") enzymes of its 6BASE.ENZ: ${map} s"
if command -v restrict >/dev/null && [ -f release/embossre.enz ]; then
  took=$(median restrict -sequence 1mb.fa -datafile release/embossre.enz -enzymes all \
    -sitelen 6 -outfile restrict.out -auto)
  echo "  1mb.fa  restrict -sitelen 6 -enzymes all: ${took} s: map $(ratio "$took" "$map") times faster"
  cat release/part*.enz | awk '{ site = substr($0, 25); sub(/[ \r].*/, "", site)
    gsub("/", "", site); if (length(site) >= 6) print }' >six-all.enz
  cut -c 1-24 six-all.enz | sed 's/ *$//' >six-all.list
  map=$(median "$enzcat" map --format tsv six-all.enz 1mb.fa)
  took=$(median restrict -sequence 1mb.fa -datafile release/embossre.enz -enzymes @six-all.list \
    -sitelen 6 -nocommercial -nolimit -outfile restrict.out -auto)
  echo "  1mb.fa  the release's $(grep -c '' six-all.enz) enzymes of six bases or more, all hits:" \
    "map ${map} s, restrict ${took} s: map $(ratio "$took" "$map") times faster"
  "$peak" "  1mb.fa  map peak memory" "$enzcat" map --format tsv six-all.enz 1mb.fa
  "$peak" "  1mb.fa  restrict peak memory" "$(command -v restrict)" -sequence 1mb.fa \
    -datafile release/embossre.enz -enzymes @six-all.list -sitelen 6 -nocommercial -nolimit \
    -outfile restrict.out -auto
else
  echo "  (EMBOSS restrict not installed: no comparison)"
fi
