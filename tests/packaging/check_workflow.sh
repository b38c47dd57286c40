#!/usr/bin/env bash
# examples/workflow/Snakefile maps every sequence file of a folder: three genomes (GenBank, a
# gzip FASTA of two records, a FASTA written here) and a file that is none, on three cores. Each
# results/NAME.tsv is what enzcat map writes for the file, and summary.tsv what its lines count;
# a second run has nothing to do; the SLURM profile reads (a dry run); a catalogue entry left out
# still maps, a file that is no DNA fails the run. Status 77, skipped, when Snakemake is not
# installed.
#   check_workflow.sh ROOT ENZCAT
set -euo pipefail
root="$1" enzcat="$2"
if ! command -v snakemake >/dev/null; then
  echo "snakemake is not installed (Debian's snakemake): skipped"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
genomes="$scratch/genomes" enzymes="$root/examples/enzymes.enz"
mkdir "$genomes"
cp "$root/examples/pexample.gb" "$genomes/pexample.gb"
cp "$root/tests/fixtures/sequences/two.fa.gz" "$genomes/two.fa.gz"
# EcoRI (EcoR1) twice in one record, once in the other.
printf '>a\nGAATTCAAAGAATTC\n>b\nGGATCCGAATTC\n' >"$genomes/third.fasta"
echo "not a genome" >"$genomes/notes"

# snakemake in the scratch folder with the workflow's configuration (more of it in `config`);
# its output in $scratch/log.
config=()
snakemake_run() {
  snakemake -s "$root/examples/workflow/Snakefile" --directory "$scratch" "$@" \
    --config genomes="$genomes" enzymes="$enzymes" enzcat="$enzcat" "${config[@]}" \
    >"$scratch/log" 2>&1
}
run() {
  snakemake_run "$@" || {
    cat "$scratch/log"
    echo "snakemake $* failed"
    exit 1
  }
}
run --cores 3
for name in pexample two third; do
  file=$(ls "$genomes/$name".*)
  "$enzcat" map --format tsv "$enzymes" "$file" >"$scratch/expected.tsv"
  if ! cmp -s "$scratch/expected.tsv" "$scratch/results/$name.tsv"; then
    echo "results/$name.tsv is not what enzcat map writes for $file"
    exit 1
  fi
done
if [ "$(ls "$scratch/results" | tr '\n' ' ')" != "logs pexample.tsv summary.tsv third.tsv two.tsv " ]
then
  echo "results/ holds other files than one a genome, the summary and logs:"
  ls "$scratch/results"
  exit 1
fi

# The summary counted again: per file and enzyme in map's order, distinct sites, lines with a
# cut, and distinct sequences.
{
  printf 'file\tenzyme\tsites\tcuts\tsequences\n'
  for name in pexample third two; do
    awk -F'\t' -v file="$name" 'NR > 1 {
        if (!($2 in sites)) order[++enzymes] = $2
        if (!(($2, $1, $3, $4) in site)) { site[$2, $1, $3, $4]; ++sites[$2] }
        if ($5 != "-") ++cuts[$2]
        if (!(($2, $1) in sequence)) { sequence[$2, $1]; ++sequences[$2] }
      }
      END {
        for (k = 1; k <= enzymes; ++k) {
          e = order[k]
          printf "%s\t%s\t%d\t%d\t%d\n", file, e, sites[e], cuts[e], sequences[e]
        }
      }' "$scratch/results/$name.tsv"
  done
} >"$scratch/summary.expected"
if ! diff "$scratch/summary.expected" "$scratch/results/summary.tsv"; then
  echo "results/summary.tsv does not count the files' lines"
  exit 1
fi
# EcoR1's three sites in third.fasta's two records; Fok1's cut is not known: sites, no cuts.
for line in 'third\tEcoR1\t3\t3\t2' 'pexample\tFok1\t3\t0\t1'; do
  if ! grep -qx "$(printf "$line")" "$scratch/results/summary.tsv"; then
    echo "results/summary.tsv lacks the line $line"
    exit 1
  fi
done

run --cores 3
if ! grep -q "Nothing to be done" "$scratch/log"; then
  cat "$scratch/log"
  echo "a second run mapped again"
  exit 1
fi

# The cluster profile: read, and its jobs planned with SLURM's account and partition.
run --profile "$root/examples/workflow/slurm" --dry-run --forceall
if ! grep -q "slurm_partition=PARTITION" "$scratch/log"; then
  cat "$scratch/log"
  echo "the SLURM profile's resources are not the jobs'"
  exit 1
fi
# A catalogue with an entry left out (map's status 1): mapped all the same, the entry named in
# the log. A file that is no DNA (status 2): the workflow fails, naming the file.
(cat "$enzymes" && grep '^EcoR1 ' "$enzymes") >"$scratch/repeated.enz"
enzymes="$scratch/repeated.enz" config=(results=repeated)
run --cores 3
if ! grep -q "EcoR1 left out" "$scratch/repeated/logs/third.log"; then
  echo "the log of a map with an entry left out does not name it"
  exit 1
fi
printf '>p\nMKVLAAGIVGLLLAQWERTY\n' >"$genomes/protein.fa"
enzymes="$root/examples/enzymes.enz" config=(results=protein)
if snakemake_run --cores 3 || ! grep -q "protein.fa" "$scratch/log" ||
  ! grep -q "protein, not DNA" "$scratch/protein/logs/protein.log"; then
  cat "$scratch/log"
  echo "a file that is no DNA did not fail the workflow with map's word in its log"
  exit 1
fi
echo "workflow ok"
