#!/usr/bin/env bash
# Writes the large inputs of enzcat's memory benchmark into DIRECTORY: a withrefm file of
# 40,000 records, a names list of 300 of them, lists of 10,000 names found and absent, two
# catalogues of 10,000 entries for diff, a catalogue of 50 MB, and the withrefm file's records
# in EMBOSS's layout (embossre.enz, .ref, .sup).
#   bench/make_inputs.sh DIRECTORY
set -euo pipefail
dir="$1"
mkdir -p "$dir"
awk 'BEGIN {
  print "REBASE version 999                                              withrefm.999\n"
  print "REBASE codes for commercial sources of enzymes\n"
  print "                B        Bench Supplies One"
  print "                N        Bench Supplies Two\n"
  split("GAATTC G^GATCC CTGCA^G GCNGC(-3/-1) GGATG(9/13) GTY^RAC", sites, " ")
  for (k = 0; k < 40000; ++k) {
    printf "<1>Bench%dI\n<2>\n<3>%s\n<4>\n<5>Examplea organismus\n<6>Example collection\n", k, sites[k % 6 + 1]
    printf "<7>%s\n<8>Bench, A. (2026) Example J. %d, 1-2.\n\n", (k % 4 == 0 ? "BN" : ""), k
  }
}' >"$dir/large.withrefm"
awk 'BEGIN { for (k = 0; k < 40000; k += 134) printf "Bench%dI\n", k }' >"$dir/list.txt"
awk 'BEGIN {
  for (k = 0; k < 1600000; ++k) printf "Enzyme%-18d%s\r\n", k, (k % 2 ? "G/AATTC" : "GTQ/PAC")
}' >"$dir/large.enz"
awk 'BEGIN { for (k = 0; k < 10000; ++k) printf "Bench%dI\n", k * 4 }' >"$dir/found.txt"
awk 'BEGIN { for (k = 0; k < 10000; ++k) printf "Bench%dQ\n", k * 4 }' >"$dir/absent.txt"
for side in old new; do
  awk -v side=$side 'BEGIN {
    for (k = 0; k < 10000; ++k)
      printf "Enzyme%-18d%s\r\n", k, (k % 3 == 0 && side == "new" ? "G/AATTC" : "GTQ/PAC")
  }' >"$dir/$side.enz"
done
awk 'BEGIN {
  print "# REBASE enzyme patterns for EMBOSS: the records of large.withrefm\n#"
  split("GAATTC 0 0 0 0|GGATCC 2 0 1 5|CTGCAG 2 0 5 1|GCNGC 2 0 2 4|GGATG 2 0 14 18|GTYRAC 2 1 3 3", lines, "|")
  for (k = 0; k < 40000; ++k) {
    split(lines[k % 6 + 1], f, " ")
    printf "Bench%dI\t%s\t%d\t%s\t%s\t%s\t%s\t0\t0\n", k, f[1], length(f[1]), f[2], f[3], f[4], f[5]
  }
}' >"$dir/embossre.enz"
awk 'BEGIN {
  print "# REBASE enzyme information for EMBOSS\n#"
  for (k = 0; k < 40000; ++k) printf "Bench%dI\n\n\n\n\n%s\n1\nBench, A. (2026) Example J. %d, 1-2.\n//\n", k, (k % 4 == 0 ? "BN" : ""), k
}' >"$dir/embossre.ref"
printf '# REBASE Supplier information for EMBOSS\n#\nB Bench Supplies One\nN Bench Supplies Two\n' >"$dir/embossre.sup"
