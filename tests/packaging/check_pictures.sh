#!/usr/bin/env bash
# The README's pictures are what the program draws now: scripts/make-pictures run again into a
# scratch folder gives the checked-in files byte for byte.
#   check_pictures.sh ROOT ENZCAT
set -euo pipefail
root="$1" enzcat="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/scripts/make-pictures" "$enzcat" "$scratch"
for picture in pexample-map.svg pexample-gel.svg; do
  if ! cmp -s "$scratch/$picture" "$root/doc/pictures/$picture"; then
    echo "doc/pictures/$picture is not what the program draws now: run scripts/make-pictures"
    exit 1
  fi
done
echo "pictures ok"
