#!/usr/bin/env bash
# The memory of a digest's TSV with a whole REBASE release as ENZYMES, against the same digest
# with a one-enzyme catalogue: only the digest's enzymes are read and searched, so the two should
# be within a few MiB. A benchmark, not a test: the figures go into the README by hand.
#   bench/digest_memory.sh ENZCAT INPUTS
# The release is Biopython's, in EMBOSS's layout, written by scripts/crosscheck (Biopython needed).
set -euo pipefail
enzcat="$1" inputs="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$inputs/digest"
cd "$inputs/digest"
[ -f release/embossre.enz ] || "$root/scripts/crosscheck" --enzcat "$enzcat" --work release \
  --release-only >/dev/null
[ -f 5mb.fa ] || /usr/bin/python3 - <<'PY'
import random
size = 5_000_000
rng = random.Random(size)
bases = "".join(rng.choices("ACGT", k=size))
with open("5mb.fa", "w") as out:
    out.write(">generated\n" + "\n".join(bases[k:k + 60] for k in range(0, size, 60)) + "\n")
PY
printf '%-24s%s\r\n' DpnII /GATC >dpnii.enz
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }
echo "map --digest DpnII --format tsv on 5 Mb, peak resident memory:"
echo "  REBASE release ($(grep -c '^[A-Za-z]' release/embossre.enz) enzymes): $(peak "$enzcat" map \
  --digest DpnII --format tsv release/embossre.enz 5mb.fa) KiB"
echo "  one-enzyme catalogue: $(peak "$enzcat" map --digest DpnII --format tsv dpnii.enz 5mb.fa) KiB"
echo "  REBASE release, in text (the digest alone): $(peak "$enzcat" map --digest DpnII \
  release/embossre.enz 5mb.fa) KiB"
echo "  REBASE release, in text --order position (every enzyme): $(peak "$enzcat" map --digest \
  DpnII --order position release/embossre.enz 5mb.fa) KiB"
