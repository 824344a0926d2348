#!/usr/bin/env bash
# The desktop's files as the desktop's own tools read them: each tool must
# print nothing but its success (appstreamcli: no E: or W: line).
set -euo pipefail
dir=$1     # the sources: metainfo, manual pages
built=$2   # the desktop entries as configured for this build
fail() { echo "FAIL: $*" >&2; exit 1; }
for f in "$built"/*.desktop; do
  out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $f: $out"
  [[ -z $out ]] || fail "desktop-file-validate $f: $out"
done
out=$(appstreamcli validate --no-net "$dir/org.example.Glinto.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi
# The level set's type, as shared-mime-info reads it.
share=$(mktemp -d)
trap 'rm -rf "$share"' EXIT
mime=$share/mime
mkdir -p "$mime/packages"
cp "$dir/org.example.Glinto.mime.xml" "$mime/packages/org.example.Glinto.xml"
# Run as the desktop runs it: the folder on the search path, or it says so.
out=$(XDG_DATA_DIRS=$share update-mime-database "$mime" 2>&1) || fail "update-mime-database: $out"
[[ -z $out ]] || fail "update-mime-database: $out"
grep -q '^application/x-glinto-levelset:\*\.glinto$' "$mime/globs" || fail "no *.glinto glob in the MIME database"
grep -q '^application/x-glinto-levelset application/zip$' "$mime/subclasses" || fail "not a sub-class of application/zip"
grep -q '^MimeType=application/x-glinto-levelset;$' "$built/org.example.Glinto.desktop" || fail "the game's MimeType"
grep -q '^Exec=.*/glinto %f$' "$built/org.example.Glinto.desktop" || fail "the game's Exec takes no file"
for m in "$dir"/*.6; do
  out=$(groff -t -man -ww -z "$m" 2>&1) || fail "groff $m: $out"
  [[ -z $out ]] || fail "groff $m: $out"
done
[[ $(ls "$built"/*.desktop | wc -l) -eq 2 ]] || fail "not two desktop entries in $built"
grep -q '^Categories=Game;ArcadeGame;$' "$built/org.example.Glinto.desktop" || fail "the game's categories"
grep -q '^Categories=Game;$' "$built/org.example.Glinto.Editor.desktop" || fail "the editor's categories"
echo PASS
