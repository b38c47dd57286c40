#!/usr/bin/env bash
# The bash completion scripts, sourced and called as bash calls them, offer the commands, each
# command's options and the right files.
set -euo pipefail
scripts="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder
touch enzymes.enz lab.txt withrefm.612 notes.pdf
source "$scripts/enzsplit"
source "$scripts/enzcat"

# Completes `words` (the last one being completed) with `function`; prints the offers sorted.
complete_words() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

expect() {
  local wanted=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$wanted" ]; then
    echo "completing '$*': got '$got', wanted '$wanted'"
    exit 1
  fi
}

expect '--help --version' _enzsplit enzsplit --
expect 'enzymes.enz' _enzsplit enzsplit enz
expect '' _enzsplit enzsplit enzymes.enz ''
expect 'check' _enzcat enzcat ch
expect '--help --version check diff import map suppliers' _enzcat enzcat ''
expect '--against --help --table' _enzcat enzcat check --
expect 'enzymes.enz folder lab.txt' _enzcat enzcat check ''
expect 'folder withrefm.612' _enzcat enzcat check --against ''
expect '--commercial --help --names --output --reference --supplier' _enzcat enzcat import --
expect 'folder withrefm.612' _enzcat enzcat import ''
expect 'folder withrefm.612' _enzcat enzcat import -o lab.enz ''
expect '' _enzcat enzcat import withrefm.612 ''
expect '' _enzcat enzcat import --names lab.txt withrefm.612 --commercial ''
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat import --names ''
expect '-o' _enzcat enzcat import -o
expect '--help' _enzcat enzcat diff --
expect 'enzymes.enz folder lab.txt' _enzcat enzcat diff ''
expect '--help --reference' _enzcat enzcat suppliers --
expect 'folder withrefm.612' _enzcat enzcat suppliers ''
expect '' _enzcat enzcat suppliers withrefm.612 ''
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat map --cuts 1 ''
expect '' _enzcat enzcat map --within ''
expect '' _enzcat enzcat map --cutting ''
expect '' _enzcat enzcat map -j ''
expect '--threads' _enzcat enzcat map --thr
expect "3\\' 5\\' blunt sticky" _enzcat enzcat map --ends ''
expect 'sticky' _enzcat enzcat map --ends s
expect 'catalogue position' _enzcat enzcat map --order ''
expect 'position' _enzcat enzcat map --order p
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat map --rebase ''
expect '' _enzcat enzcat map --enzymes ''
expect '--summary --supplier' _enzcat enzcat map --su
expect '@lab.txt' _enzcat enzcat map --enzymes @la
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat map --reference ''
expect '--reference' _enzcat enzcat map --ref
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat map enzymes.enz ''
expect 'bed gff3 juicer svg text tsv' _enzcat enzcat map --format ''
expect '' _enzcat enzcat map --length ''
expect '' _enzcat enzcat map --flanked-by ''
expect '--flanked-by' _enzcat enzcat map --fl
expect 'enzymes.enz folder lab.txt notes.pdf withrefm.612' _enzcat enzcat map -o ''
# enzcat reads every input compressed too.
mkdir zipped && cd zipped
touch lab.enz.gz old.ENZ.bz2 list.txt.xz emboss_e.612.zst notes.pdf.gz withrefm.612.gz
expect 'lab.enz.gz list.txt.xz old.ENZ.bz2' _enzcat enzcat check ''
expect 'lab.enz.gz list.txt.xz old.ENZ.bz2' _enzcat enzcat diff ''
expect 'emboss_e.612.zst withrefm.612.gz' _enzcat enzcat import ''
expect 'emboss_e.612.zst withrefm.612.gz' _enzcat enzcat check --against ''
cd ..
shopt -q extglob && { echo "extglob left on"; exit 1; }
echo "completion ok"
