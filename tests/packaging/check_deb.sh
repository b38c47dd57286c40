#!/usr/bin/env bash
# cpack builds a .deb that depends on the ncurses runtime library; unpacked into a temporary
# root, its program converts the sample catalogue and its manual page reads.
set -euo pipefail
build="$1" sample="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/enzsplit_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libtinfo6' <<<"$depends"
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/enzsplit$' <<<"$contents"
grep -q './usr/share/man/man1/enzsplit.1' <<<"$contents"
dpkg -x "$deb" "$scratch/root"
mkdir "$scratch/work" && cd "$scratch/work"
printf '\r' | "$scratch/root/usr/bin/enzsplit" "$sample" >/dev/null
[ "$(grep -c '' ALL.ENZ)" -eq 121 ]
page=$(MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/enzsplit.1")
grep -q "EXIT STATUS" <<<"$page"
echo "deb ok: $(basename "$deb")"
