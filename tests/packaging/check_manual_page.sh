#!/usr/bin/env bash
# The manual page formats without a single warning from groff or man.
set -euo pipefail
page="$1"
warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff: $warnings"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man: $warnings"; exit 1; }
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES NOTES "SEE ALSO"; do
  grep -q "^$section" <<<"$text" || { echo "missing section $section"; exit 1; }
done
echo "manual page ok"
