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
# The level set's type, as shared-mime-info reads it.
share=$(mktemp -d)
trap 'rm -rf "$share"' EXIT
mime=$share/mime
mkdir -p "$mime/packages"
cp "$(dirname "$0")/org.example.Glinto.mime.xml" "$mime/packages/$game.xml"
# Run as the desktop runs it: the folder on the search path, or it says so.
out=$(XDG_DATA_DIRS=$share update-mime-database "$mime" 2>&1) || fail "update-mime-database: $out"
[[ -z $out ]] || fail "update-mime-database: $out"
grep -q '^application/x-glinto-levelset:\*\.glinto$' "$mime/globs" || fail "no *.glinto glob in the MIME database"
grep -q '^application/x-glinto-levelset application/zip$' "$mime/subclasses" || fail "not a sub-class of application/zip"
grep -q '^MimeType=application/x-glinto-levelset;$' "$dir/$game.desktop" || fail "the game's MimeType"
grep -q '^Exec=.*/glinto %f$' "$dir/$game.desktop" || fail "the game's Exec takes no file"
for m in "$dir"/*.6; do
  out=$(groff -t -man -ww -z "$m" 2>&1) || fail "groff $m: $out"
  [[ -z $out ]] || fail "groff $m: $out"
done
[[ $(ls "$dir"/*.desktop | wc -l) -eq 2 ]] || fail "not two desktop entries in $dir"
grep -q '^Categories=Game;ArcadeGame;$' "$dir/$game.desktop" || fail "the game's categories"
grep -q '^Categories=Game;$' "$dir/$editor.desktop" || fail "the editor's categories"
echo PASS
