#!/usr/bin/env bash
# scripts/package builds a .deb that lintian passes without an error, a warning or a hardening
# tag; unpacked into a temporary root, its program converts the sample catalogue and its
# manual page reads.
set -euo pipefail
root="$1" sample="$2"
deb=$("$root/scripts/package" | tail -n 1)
echo "package: $deb"

tags=$(lintian -I -E --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$tags" ] && echo "$tags"
if grep -Eq '^[EW]: |hardening-' <<<"$tags"; then
  echo "lintian found errors, warnings or hardening tags"
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libtinfo6' <<<"$depends"
[ "$(dpkg-deb -f "$deb" Section)" = science ]
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/enzsplit ./usr/share/man/man1/enzsplit.1.gz \
  ./usr/bin/enzcat ./usr/share/man/man1/enzcat.1.gz \
  ./usr/share/doc/enzsplit/copyright ./usr/share/doc/enzsplit/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || { echo "missing $file"; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
file "$scratch/root/usr/bin/enzsplit" | grep -q ', stripped'
mkdir "$scratch/work" && cd "$scratch/work"
printf '\r' | "$scratch/root/usr/bin/enzsplit" "$sample" >/dev/null
[ "$(grep -c '' ALL.ENZ)" -eq 121 ]
"$scratch/root/usr/bin/enzcat" check ALL.ENZ | tail -n 1 | grep -q ', 0 findings$'
page=$(MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/enzsplit.1.gz")
grep -q "EXIT STATUS" <<<"$page"
echo "deb ok: $(basename "$deb")"
