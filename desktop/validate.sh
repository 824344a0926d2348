#!/usr/bin/env bash
# The desktop's files as the desktop's own tools read them: each tool must
# print nothing but its success (appstreamcli: no E: or W: line). And what
# ties them together: each entry's StartupWMClass is its desktop ID (the
# windows' class), each metainfo launches its entry, and the entry and the
# metainfo give the same keywords.
set -euo pipefail
dir=$1       # the entries, metainfo and pages as configured for this build
game=$2      # the desktop IDs
editor=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for id in "$game" "$editor"; do
  entry=$dir/$id.desktop meta=$dir/$id.metainfo.xml
  [[ -f $entry && -f $meta ]] || fail "no entry or metainfo for $id in $dir"
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
  [[ -z $out ]] || fail "desktop-file-validate $entry: $out"
  out=$(appstreamcli validate --no-net --pedantic "$meta" 2>&1) || fail "appstreamcli: $out"
  if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi
  [[ $(sed -n 's/^StartupWMClass=//p' "$entry") == "$id" ]] || fail "$entry: StartupWMClass is not $id"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "$meta does not launch $id.desktop"
  keys=$(sed -n 's/^Keywords=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
  metakeys=$(sed -n 's:.*<keyword>\(.*\)</keyword>.*:\1:p' "$meta" | sort)
  [[ $keys == "$metakeys" ]] || fail "$id: keywords differ: entry $(echo $keys), metainfo $(echo $metakeys)"
done
for m in "$dir"/*.6; do
  out=$(groff -t -man -ww -z "$m" 2>&1) || fail "groff $m: $out"
  [[ -z $out ]] || fail "groff $m: $out"
done
[[ $(ls "$dir"/*.desktop | wc -l) -eq 2 ]] || fail "not two desktop entries in $dir"
grep -q '^Categories=Game;ArcadeGame;$' "$dir/$game.desktop" || fail "the game's categories"
grep -q '^Categories=Game;$' "$dir/$editor.desktop" || fail "the editor's categories"
echo PASS
