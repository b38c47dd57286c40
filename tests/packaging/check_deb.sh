#!/usr/bin/env bash
# scripts/package builds a .deb that lintian passes without an error, a warning or a hardening
# tag; unpacked into a temporary root, its program converts the sample catalogue and its
# manual page reads. With ENZSPLIT_REPRODUCIBLE=1 it is built again in another folder and must
# be the same to the bit (a check made by hand, as it doubles the time).
set -euo pipefail
root="$1" sample="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
again_pid=""
if [ "${ENZSPLIT_REPRODUCIBLE:-0}" = 1 ]; then
  # The second build runs beside the first: each compiles on one core.
  "$root/scripts/package" --out "$scratch/again" >"$scratch/again.out" 2>"$scratch/again.err" &
  again_pid=$!
fi
deb=$("$root/scripts/package" | tail -n 1)
echo "package: $deb"

tags=$(lintian -I -E --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$tags" ] && echo "$tags"
if grep -Eq '^[EW]: |hardening-' <<<"$tags"; then
  echo "lintian found errors, warnings or hardening tags"
  exit 1
fi

# One runtime for both programs: the C library, libtinfo and the five compression libraries, and
# nothing else (the README's list).
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | paste -sd ' ')
[ "$names" = "libbz2-1.0 libc6 libisal2 liblzma5 libtinfo6 libzstd1 zlib1g" ] || { echo "declared dependencies: $names"; exit 1; }
grep -q 'libc6, libtinfo6, zlib1g, libisal2, libbz2-1.0, liblzma5 and libzstd1' "$root/README.md" || { echo "README names other dependencies"; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = science ]
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/enzsplit ./usr/share/man/man1/enzsplit.1.gz \
  ./usr/bin/enzcat ./usr/share/man/man1/enzcat.1.gz ./usr/share/man/man7/enzsplit-guarantees.7.gz \
  ./usr/share/doc/enzsplit/copyright ./usr/share/doc/enzsplit/changelog.gz \
  ./usr/share/bash-completion/completions/enzsplit ./usr/share/bash-completion/completions/enzcat \
  ./usr/share/doc/enzsplit/examples/enzymes.enz ./usr/share/doc/enzsplit/examples/freezer.txt \
  ./usr/share/doc/enzsplit/examples/sample.withrefm ./usr/share/doc/enzsplit/examples/pexample.gb; do
  grep -q " $file\$" <<<"$contents" || { echo "missing $file"; exit 1; }
done

dpkg -x "$deb" "$scratch/root"
file "$scratch/root/usr/bin/enzsplit" | grep -q ', stripped'
mkdir "$scratch/work" && cd "$scratch/work"
printf '\r' | "$scratch/root/usr/bin/enzsplit" "$sample" >/dev/null
[ "$(grep -c '' ALL.ENZ)" -eq 121 ]
# The summary wraps at 80 columns: read it as one line.
"$scratch/root/usr/bin/enzcat" check ALL.ENZ | tr -s '\n ' '  ' | grep -q ', 0 findings *$'
page=$(MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/enzsplit.1.gz")
grep -q "EXIT STATUS" <<<"$page"
# The packaged examples work as the manual page shows them, and the completion as bash calls it.
examples="$scratch/root/usr/share/doc/enzsplit/examples"
"$scratch/root/usr/bin/enzcat" import --names "$examples/freezer.txt" -o freezer.enz \
  "$examples/sample.withrefm"
"$scratch/root/usr/bin/enzcat" check freezer.enz | tr -s '\n ' '  ' | grep -q ', 0 findings *$'
"$scratch/root/usr/bin/enzcat" map --cuts 1 "$examples/enzymes.enz" "$examples/pexample.gb" |
  grep -q '^pExample: 3000 bp, circular, 0 ambiguous bases$'
"$(dirname "$0")/check_completion.sh" "$scratch/root/usr/share/bash-completion/completions"
grep -q '^Suggests: bash-completion' <(dpkg-deb -f "$deb") || { echo "no Suggests"; exit 1; }
# Bit for bit reproducible: a second build in another folder gives the same package.
if [ -n "$again_pid" ]; then
  wait "$again_pid" || { cat "$scratch/again.err"; echo "the second build failed"; exit 1; }
  again=$(tail -n 1 "$scratch/again.out")
  [ "$(sha256sum <"$deb")" = "$(sha256sum <"$again")" ] || {
    echo "two builds differ: $deb and $again"
    exit 1
  }
  echo "deb ok: $(basename "$deb"), reproducible"
else
  echo "deb ok: $(basename "$deb")"
fi
