#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the source in build-deb/,
# then checks it: the files it installs (dpkg-deb --contents) and lintian,
# which must report no error. Prints both. Run as an ordinary user or root.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-deb
rm -rf "$out"
mkdir -p "$out/glinto"
# The source as a fresh clone holds it: no build folders, no repository.
tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$out/glinto"
(cd "$out/glinto" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$out/build.log" 2>&1) ||
  { tail -n 40 "$out/build.log"; echo "FAIL: dpkg-buildpackage (see $out/build.log)" >&2; exit 1; }
deb=$(ls "$out"/glinto_*.deb)
echo "== $deb"
dpkg-deb --contents "$deb" | tee "$out/contents.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in ./usr/games/glinto ./usr/games/glinto-editor \
  ./usr/share/glinto/Levels/LEV01.DAT ./usr/share/glinto/Levels/LEV45.DAT \
  ./usr/share/glinto/Wavs/Theme.mid ./usr/share/glinto/Pictures/Bricks.bmp \
  ./usr/share/applications/org.example.Glinto.desktop ./usr/share/applications/org.example.Glinto.Editor.desktop \
  ./usr/share/metainfo/org.example.Glinto.metainfo.xml ./usr/share/mime/packages/org.example.Glinto.xml \
  ./usr/share/glinto/Levels/set.txt \
  ./usr/share/man/man6/glinto.6.gz ./usr/share/man/man6/glinto-editor.6.gz \
  ./usr/share/doc/glinto/copyright ./usr/share/doc/glinto/changelog.gz; do
  awk '{print $6}' "$out/contents.txt" | grep -qx -- "$f" || fail "the package lacks $f"
done
for size in 16 32 48 64 128 256; do
  for id in org.example.Glinto org.example.Glinto.Editor; do
    f=./usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    awk '{print $6}' "$out/contents.txt" | grep -qx -- "$f" || fail "the package lacks $f"
  done
  f=./usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-glinto-levelset.png
  awk '{print $6}' "$out/contents.txt" | grep -qx -- "$f" || fail "the package lacks $f"
done
# Installed copies use the font packages' fonts and write nothing under /usr.
awk '{print $6}' "$out/contents.txt" | grep -E '\.ttf$|HiScores\.DAT|Settings\.txt' && fail "the package carries fonts or players' files"

echo "== lintian"
# lintian refuses to run as root without --allow-root.
lintian_args=(--info)
[[ $(id -u) -eq 0 ]] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" | tee "$out/lintian.txt" || true
if grep -q '^E:' "$out/lintian.txt"; then fail "lintian reports errors"; fi
echo "Package built and checked: $deb"
