#!/usr/bin/env bash
# check.sh POT PO_DIR LANG...: every text of POT is translated, none is
# fuzzy or left over, and every catalogue compiles with its format checks.
set -euo pipefail
pot=$1 dir=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for lang in "$@"; do
  po=$dir/$lang.po
  msgfmt --check -o /dev/null "$po" || { echo "$lang: does not compile"; status=1; continue; }
  msgmerge --quiet --no-fuzzy-matching -o "$tmp/$lang.po" "$po" "$pot"
  missing=$(msgattrib --untranslated --no-obsolete "$tmp/$lang.po" | grep -c '^msgid "' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$tmp/$lang.po" | grep -c '^msgid "' || true)
  stale=$(msgattrib --only-obsolete "$tmp/$lang.po" | grep -c '^#~ msgid' || true)
  # The header counts as one msgid in each listing that has entries.
  ((missing > 1)) && { echo "$lang: untranslated:"; msgattrib --untranslated --no-obsolete "$tmp/$lang.po" | grep '^msgid' | tail -n +2; status=1; }
  ((fuzzy > 1)) && { echo "$lang: fuzzy:"; msgattrib --only-fuzzy --no-obsolete "$tmp/$lang.po" | grep '^msgid' | tail -n +2; status=1; }
  ((stale > 0)) && { echo "$lang: texts no longer in the sources:"; msgattrib --only-obsolete "$tmp/$lang.po" | grep '^#~ msgid'; status=1; }
done
exit $status
