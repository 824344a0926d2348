#!/usr/bin/env bash
# Builds the Debian source and binary packages from a clean copy of the
# source in build-deb/ (the package's build runs the headless tests, but
# with DEB_BUILD_OPTIONS=nocheck), then
# checks them: the files the .deb installs (dpkg-deb --contents) and
# lintian --pedantic on the .deb, the .dsc and the .changes, which must
# report no error and no warning. Prints both. Run as an ordinary user or root.
# With --no-build it checks the packages already in build-deb/ again.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-deb
# Compiles go through ccache when it is installed (a distribution's build
# of the package, without this script, compiles directly). debhelper gives
# the build a HOME of its own: the cache, its limit and where paths are
# taken from are named outright. The build's -ffile-prefix-map names this
# clone's folder and maps it away in what it writes: it is left out of the
# hash, as the folder a compile runs in is, so that clones share objects.
if [[ -z ${CMAKE_CXX_COMPILER_LAUNCHER:-} ]] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if [[ ${CMAKE_CXX_COMPILER_LAUNCHER:-} == ccache ]]; then
  CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-$(ccache -k max_size)}
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_MAXSIZE CCACHE_DIR CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=true
  export CCACHE_IGNOREOPTIONS="${CCACHE_IGNOREOPTIONS:-} -ffile-prefix-map=* -fdebug-prefix-map=*"
fi
if [[ ${1:-} != --no-build ]]; then
  rm -rf "$out"
  mkdir -p "$out/glinto"
  # The source as a fresh clone holds it: no build folders, no repository.
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$out/glinto"
  (cd "$out/glinto" && dpkg-buildpackage -us -uc -j"$(nproc)" >"$out/build.log" 2>&1) ||
    { tail -n 40 "$out/build.log"; echo "FAIL: dpkg-buildpackage (see $out/build.log)" >&2; exit 1; }
fi
deb=$(ls "$out"/glinto_*.deb)
dsc=$(ls "$out"/glinto_*.dsc)
changes=$(ls "$out"/glinto_*.changes)
echo "== $deb"
dpkg-deb --contents "$deb" | tee "$out/contents.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The paths alone, read whole before any is looked up: nothing in a pipe
# stops reading early.
declare -A has=()
while read -r _ _ _ _ _ path _; do has[$path]=1; done <"$out/contents.txt"
for f in ./usr/games/glinto ./usr/games/glinto-editor \
  ./usr/share/glinto/Levels/LEV01.DAT ./usr/share/glinto/Levels/LEV45.DAT \
  ./usr/share/glinto/Wavs/Theme.mid ./usr/share/glinto/Pictures/Bricks.bmp \
  ./usr/share/applications/org.example.Glinto.desktop ./usr/share/applications/org.example.Glinto.Editor.desktop \
  ./usr/share/metainfo/org.example.Glinto.metainfo.xml ./usr/share/metainfo/org.example.Glinto.Editor.metainfo.xml \
  ./usr/share/mime/packages/org.example.Glinto.xml ./usr/share/glinto/Levels/set.txt \
  ./usr/share/man/man6/glinto.6.gz ./usr/share/man/man6/glinto-editor.6.gz \
  ./usr/share/doc/glinto/copyright ./usr/share/doc/glinto/changelog.gz ./usr/share/doc/glinto/README.md.gz; do
  [[ -n ${has[$f]:-} ]] || fail "the package lacks $f"
done
for size in 16 32 48 64 128 256; do
  for id in org.example.Glinto org.example.Glinto.Editor; do
    f=./usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -n ${has[$f]:-} ]] || fail "the package lacks $f"
  done
  f=./usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-glinto-levelset.png
  [[ -n ${has[$f]:-} ]] || fail "the package lacks $f"
done
# Installed copies use the font packages' fonts and write nothing under /usr.
for path in "${!has[@]}"; do
  [[ $path =~ \.ttf$|HiScores\.DAT|Settings\.txt ]] && fail "the package carries fonts or players' files: $path"
done
# The entries start the programs where the package puts them.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/org.example.Glinto.desktop >"$out/entry.txt"
[[ $(sed -n '/^Exec=/{s/^Exec=//; s/ %[fFuU]$//; p}' "$out/entry.txt") == /usr/games/glinto ]] || fail "the game's entry: $(cat "$out/entry.txt")"

echo "== lintian --pedantic"
# Every tag is shown (informational ones too); only E: and W: fail. lintian
# refuses to run as root without --allow-root.
lintian_args=(--pedantic --display-info --display-experimental --show-overrides)
[[ $(id -u) -eq 0 ]] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" "$dsc" "$changes" >"$out/lintian.txt" 2>&1 || true
cat "$out/lintian.txt"
if grep -E '^[EW]:' "$out/lintian.txt"; then fail "lintian reports errors or warnings"; fi
echo "Packages built and checked: $deb $dsc"
