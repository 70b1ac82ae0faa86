#!/usr/bin/env bash
# Every option `lumivex --help` lists is documented in the README's options table and in the man page,
# so a new option cannot reach players undocumented.
#   documented_options.sh LUMIVEX README MANPAGE_SOURCE
set -euo pipefail
options=$("$1" --help | grep -oE '^  (-h, )?--[a-z-]+' | sed 's/^  \(-h, \)\?//')
[ -n "$options" ] || { echo "FAIL: --help lists no options"; exit 1; }
missing=0
for option in $options; do
  grep -qE -- "^\|.*\`$option[ \`]" "$2" || { echo "FAIL: the README's options table lacks $option"; missing=1; }
  # the man page writes each dash as \-
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$3" || { echo "FAIL: the man page lacks $option"; missing=1; }
done
[ $missing -eq 0 ] && echo "documented: $(tr '\n' ' ' <<<"$options")"
exit $missing
