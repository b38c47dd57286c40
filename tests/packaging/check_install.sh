#!/usr/bin/env bash
# cmake --install into a temporary prefix gives a working program and a readable manual page.
set -euo pipefail
build="$1" sample="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/enzsplit"
test -x "$prefix/bin/enzcat"
for file in share/bash-completion/completions/enzsplit share/bash-completion/completions/enzcat \
  share/doc/enzsplit/examples/enzymes.enz share/doc/enzsplit/examples/freezer.txt \
  share/doc/enzsplit/examples/sample.withrefm share/doc/enzsplit/examples/pexample.gb; do
  test -f "$prefix/$file" || { echo "missing $file"; exit 1; }
done
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/enzcat.1")
grep -q "check a restriction enzyme catalogue" <<<"$page"
# The pages name the examples where the build was configured to install them.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
for page in enzcat enzsplit; do
  grep -q "$configured/share/doc/enzsplit/examples" "$prefix/share/man/man1/$page.1" ||
    { echo "$page.1 does not name $configured/share/doc/enzsplit/examples"; exit 1; }
done
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/enzsplit.1")
grep -q "make the standard subfiles" <<<"$page"
mkdir "$prefix/work" && cd "$prefix/work"
printf '\r' | "$prefix/bin/enzsplit" "$sample" >/dev/null
[ "$(grep -c '' ALL.ENZ)" -eq 121 ]
echo "install ok"
