#!/usr/bin/env bash
# The installed game as a player meets it: `cmake --install` into a staging
# folder that is then made read-only, run by an unprivileged user with a
# fresh home (HOME set, no XDG variables). A game played to a named high
# score leaves HiScores.DAT in that user's data folder and nowhere else; a
# level changed in the installed editor is saved into the user's folder and
# shown by the installed game's practice chooser.
# Then the install keeps its word about paths: an install under a prefix
# other than the configured one (and one into a DESTDIR) gets entries and
# manual pages that name that prefix, and each entry's Exec= starts its
# program from the installed tree, in a window whose class is the entry's
# StartupWMClass; a build configured for a packager's folders (games/,
# share/games/) finds its data there and puts the desktop's files under
# share/.
source "$(dirname "$0")/lib.sh"
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: running the game as another user needs root"
  exit 77
fi
build=$(cd "$E2E_BIN/.." && pwd)
chmod 755 "$WORK"  # every user can traverse it
stage=$WORK/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$WORK/install.txt" || fail "cmake --install failed"
prefix=$stage/usr
[[ -x $prefix/bin/glinto && -x $prefix/bin/glinto-editor ]] || fail "the programs are not installed"
# DESTDIR only stages: the files name the paths they will have.
[[ $(sed -n '/^Exec=/{s/^Exec=//; s/ %[fFuU]$//; p}' "$prefix/share/applications/org.example.Glinto.desktop") == /usr/bin/glinto ]] ||
  fail "the staged entry does not start /usr/bin/glinto"
grep -qF '/usr/share/glinto' "$prefix/share/man/man6/glinto.6" || fail "the staged page does not name /usr/share/glinto"
[[ -f $prefix/share/glinto/Levels/LEV01.DAT ]] || fail "the levels are not installed"
[[ ! -e $prefix/share/glinto/Fonts ]] || fail "an installed copy carries fonts"
[[ -f $prefix/share/glinto/Levels/set.txt ]] || fail "the shipped set's set.txt is not installed"
# The shared level set's type: the MIME package file, its icon, and the
# desktop's tools silent on the installed entry, metainfo and type.
mimefile=$prefix/share/mime/packages/org.example.Glinto.xml
[[ -f $mimefile ]] || fail "the MIME package file is not installed"
grep -q 'application/x-glinto-levelset' "$mimefile" || fail "the MIME file does not declare the level set"
[[ -f $prefix/share/icons/hicolor/48x48/mimetypes/application-x-glinto-levelset.png ]] || fail "no icon for the level set's type"
out=$(desktop-file-validate "$prefix/share/applications/org.example.Glinto.desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
grep -q '^MimeType=application/x-glinto-levelset;$' "$prefix/share/applications/org.example.Glinto.desktop" || fail "the entry lists no MimeType"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/org.example.Glinto.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi
cp -r "$prefix/share/mime" "$WORK/mime"
out=$(XDG_DATA_DIRS=$WORK update-mime-database "$WORK/mime" 2>&1) || fail "update-mime-database: $out"
[[ -z $out ]] || fail "update-mime-database: $out"
grep -qx 'application/x-glinto-levelset:\*\.glinto' "$WORK/mime/globs" || fail "the MIME database has no *.glinto"
chmod -R a-w "$stage"
home=$WORK/home
mkdir "$home"
chown nobody:nogroup "$home"

# As nobody, in a clean environment: only HOME, the display and a dummy audio.
# The program takes the place of the shell that runs this (always in the
# background or in $(...)), so that $! is the program itself.
as_player() {
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy PATH=/usr/bin:/bin "$@"
}

start_x
data=$home/.local/share/glinto

# ---- a game to a named high score ---------------------------------------------
begin_case "a game to a named high score"
as_player "$prefix/bin/glinto" --windowed >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no main window (asked a question?)"
shot "$main"
expect_shot "no menu" shows_menu
[[ ! -e $data ]] || fail "the data folder was made before anything was saved"
xdotool key Return
wait_level_start "$main"
hold Down 0.2
shot "$main"
play_until_scored "$main"
hold q 0.3
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type --delay 80 "NB"
xdotool key Return
for _ in $(seq 100); do [[ -f $data/HiScores.DAT ]] && break; sleep 0.2; done
xdotool key Return
shot "$main"
expect_shot "the second Enter did not close the high-score table" shows_menu
xdotool key Escape
wait_exit "$APP_PID" 20 || fail "Esc did not end the game"
APP_PID=
[[ -f $data/HiScores.DAT ]] || fail "no HiScores.DAT in $data"
[[ $(stat -c %U "$data/HiScores.DAT") == nobody ]] || fail "HiScores.DAT is not the player's"
found=$(find "$WORK" -name 'HiScores.DAT*')
[[ $found == "$data/HiScores.DAT" ]] || fail "high-score files elsewhere: $found"
python3 - "$data/HiScores.DAT" <<'PY' || fail "HiScores.DAT does not hold the named entry"
import struct, sys
data = open(sys.argv[1], 'rb').read()
pos, entries = 0, []
for _ in range(12):
    (n,) = struct.unpack_from('<H', data, pos)
    name = data[pos + 2:pos + 2 + n]
    level, score = struct.unpack_from('<hi', data, pos + 2 + n)
    entries.append((name, level, score))
    pos += 8 + n
assert entries[6][0] == b'NB' and entries[6][2] > 0, entries
PY
grep -i "font" "$WORK/out.txt" && fail "the installed game could not load its fonts"

# ---- the editor saves a changed level into the player's folder ----------------------
begin_case "the editor saves into the player's folder"
shipped=$prefix/share/glinto/Levels/LEV01.DAT
cp "$shipped" "$WORK/shipped.dat"
# An empty cell clear of the ball's start, to paint a gem into.
# Also another empty cell of the same row, which the chooser shows black.
read -r col row other < <(python3 - "$shipped" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
x, y, _ = struct.unpack('<hhh', d[80:86])
for row in range(9, -1, -1):
    empty = [c for c in range(8) if d[c + 8 * row] == 0]
    for col in empty:
        clear = not (32 * col < x + 14 and x < 32 * col + 32 and 16 * row < y + 12 and y - 2 < 16 * row + 16)
        others = [c for c in empty if c != col]
        if clear and others:
            print(col, row, others[0]); sys.exit(0)
sys.exit(1)
PY
) || fail "no empty cell in LEV01"
as_player "$prefix/bin/glinto-editor" >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window"
# Until the list is drawn where the window now stands (a busy machine may
# still be placing it).
for _ in $(seq 100); do
  shot "$win"
  [[ $(count_colour 19 32 101 93 ffff00) -gt 50 ]] && break
  sleep 0.2
done
[[ $(count_colour 19 32 101 93 ffff00) -gt 50 ]] || fail "the editor's list is empty"
click_at() {
  xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1
  sleep 0.3
}
# lblMsg's picture, to see each command answer before the next one.
message() { convert "$WORK/shot.png" -crop "182x14+$((WIN_X + 319))+$((WIN_Y + 72))" +repage -depth 8 rgb:- | md5sum; }
click_and_wait() {
  local before
  before=$(message)
  click_at "$1" "$2"
  for _ in $(seq 100); do
    shot "$win"
    [[ $(message) != "$before" ]] && return 0
    sleep 0.2
  done
  fail "no answer in lblMsg to the click at $1, $2"
}
click_and_wait 560 171                              # LEV01.DAT, first in the list
click_and_wait 341 101                              # Load
click_at 475 259                                    # palette: gem
click_at $((35 + 32 * col + 16)) $((185 + 16 * row + 8))
click_and_wait 387 101                              # Save
for _ in $(seq 100); do [[ -f $data/Levels/LEV01.DAT ]] && break; sleep 0.2; done
[[ -f $data/Levels/LEV01.DAT ]] || fail "Save did not write $data/Levels/LEV01.DAT"
cmp -s "$shipped" "$WORK/shipped.dat" || fail "the shipped level changed"
python3 - "$data/Levels/LEV01.DAT" "$col" "$row" <<'PY' || fail "the saved level does not hold the gem"
import sys
d = open(sys.argv[1], 'rb').read()
assert len(d) == 86 and d[int(sys.argv[2]) + 8 * int(sys.argv[3])] == 15
PY
xdotool key Escape
wait_exit "$APP_PID" 20 || fail "Esc did not end the editor"
APP_PID=

# ---- the installed game's chooser shows the player's level ---------------------------
begin_case "the chooser shows the player's level"
as_player "$prefix/bin/glinto" --windowed >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no main window"
shot "$main"
expect_shot "no menu" shows_menu
# The chooser's preview of level 1 at (192, 121).
xdotool key p
shown=
for _ in $(seq 100); do
  shot "$main"
  # The gem's cell drawn, the other empty cell black: the chooser on level 1,
  # not the menu's picture.
  if [[ $(count_colour $((192 + 32 * col)) $((121 + 16 * row)) 32 16 000000) -lt 200 &&
    $(count_colour $((192 + 32 * other)) $((121 + 16 * row)) 32 16 000000) -eq 512 ]]; then
    shown=1
    break
  fi
  sleep 0.2
done
[[ -n $shown ]] || fail "the chooser shows the shipped level 1, not the player's"
xdotool key Escape
shot "$main"
expect_shot "Esc did not close the chooser" shows_menu
xdotool key Escape
wait_exit "$APP_PID" 20 || fail "Esc did not end the game"
APP_PID=

# ---- each entry's Exec= under an install prefix other than the configured one ----
# Runs the entry's program as the player; the window it opens must carry the
# entry's StartupWMClass as its class. SIGTERM ends it, as a desktop's logout does.
run_entry() {  # entry, the program it must start, the window's size, 1 when it asks the start-up question
  local entry=$1 program=$2 size=$3 asks=$4 id exec win class
  id=$(basename "$entry" .desktop)
  exec=$(sed -n '/^Exec=/{s/^Exec=//; s/ %[fFuU]$//; p}' "$entry")
  [[ $exec == "$program" ]] || fail "$entry: Exec=$exec, not $program"
  [[ $(sed -n 's/^StartupWMClass=//p' "$entry") == "$id" ]] || fail "$entry: StartupWMClass is not $id"
  as_player $exec >>"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  [[ -n $asks ]] && answer_box Return
  win=$(wait_main_window "$size") || fail "$entry: Exec=$exec opened no window"
  class=$(xprop -id "$win" WM_CLASS)
  [[ $class == "WM_CLASS(STRING) = \"$id\", \"$id\"" ]] || fail "$entry: the window's $class"
  kill -TERM "$APP_PID"
  wait_exit "$APP_PID" 20 || fail "$entry: SIGTERM did not end $exec"
  APP_PID=
}
opt=$WORK/opt
cmake --install "$build" --prefix "$opt" >>"$WORK/install.txt" || fail "cmake --install --prefix failed"
grep -qF "$opt/share/glinto/Levels" "$opt/share/man/man6/glinto-editor.6" || fail "the editor's page does not name $opt"
run_entry "$opt/share/applications/org.example.Glinto.desktop" "$opt/bin/glinto" 640x480 1
run_entry "$opt/share/applications/org.example.Glinto.Editor.desktop" "$opt/bin/glinto-editor" 733x387 ""

# ---- a build for a packager's folders: games/ and share/games/ ----------------------
# Built with the tested build's own compiler, settings and compiler launcher
# (the programs once more: the slow part of this test). The source is seen
# through a folder of links, with the build folder inside it as the tested
# build's is in the source; with paths taken from that folder, a compiler
# cache finds the tested build's objects for all that the folders change.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
tree=$WORK/tree
mkdir "$tree"
ln -s "$(cd "$(dirname "$0")/../.." && pwd)"/* "$tree/"
games=$tree/build-games
launcher=$(setting CMAKE_CXX_COMPILER_LAUNCHER)
[[ -n $launcher ]] && export CCACHE_BASEDIR=$tree
cmake -S "$tree" -B "$games" -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" -DBUILD_TESTING=OFF \
  -DGLINTO_WERROR="$(setting GLINTO_WERROR)" -DCMAKE_CXX_COMPILER="$(setting CMAKE_CXX_COMPILER)" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games >"$WORK/games.txt" 2>&1 ||
  fail "configuring with share/games failed: $(tail -n 5 "$WORK/games.txt")"
cmake --build "$games" -j"$(nproc)" >>"$WORK/games.txt" 2>&1 || fail "building with share/games failed: $(tail -n 5 "$WORK/games.txt")"
staged=$WORK/staged-games
DESTDIR=$staged cmake --install "$games" --prefix /usr >>"$WORK/games.txt" || fail "cmake --install of share/games failed"
usr=$staged/usr
[[ -f $usr/share/games/glinto/Levels/LEV01.DAT ]] || fail "the levels are not in share/games/glinto"
for f in applications/org.example.Glinto.desktop applications/org.example.Glinto.Editor.desktop \
  metainfo/org.example.Glinto.metainfo.xml icons/hicolor/256x256/apps/org.example.Glinto.png man/man6/glinto.6; do
  [[ -f $usr/share/$f ]] || fail "share/$f is missing"
done
for d in applications metainfo icons man; do
  [[ ! -e $usr/share/games/$d ]] || fail "desktop files under share/games/$d, where no desktop looks"
done
[[ $(sed -n '/^Exec=/{s/^Exec=//; s/ %[fFuU]$//; p}' "$usr/share/applications/org.example.Glinto.desktop") == /usr/games/glinto ]] ||
  fail "the entry does not start /usr/games/glinto"
grep -qF '/usr/share/games/glinto' "$usr/share/man/man6/glinto.6" || fail "the page does not name /usr/share/games/glinto"
# The staged programs find their data where the install put it (a game
# without its Levels stops with a message box, not a window).
chmod -R a+rX "$staged"
as_player "$usr/games/glinto" --windowed >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
wait_main_window 640x480 >/dev/null || fail "the game from games/ opened no window: $(tail -n 3 "$WORK/out.txt")"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20 || fail "SIGTERM did not end the game from games/"
APP_PID=
help=$(as_player "$usr/games/glinto-editor" --help)
[[ $help == *"$usr/share/games/glinto/Levels"* ]] || fail "the editor does not read share/games/glinto: $help"
echo "PASS"
