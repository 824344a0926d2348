#!/usr/bin/env bash
# The editor keeps every change where it belongs, in the real window: a
# switch from one set to another with Sets writes no set.txt, and after it
# Ctrl+S writes into the new set only what a question was answered for; Load LEV02,
# Ctrl+End, Ctrl+PageUp, Ctrl+S exchanges the two levels and copies
# neither; Shift held at the press makes a drag fill a rectangle.
source "$(dirname "$0")/lib.sh"
start_x 1024x768x24
dir=$(make_folder nolevels)
cd "$dir"
mkdir -p Levels Sets/aaa Sets/bbb
# Every level is told apart by its last cell (its tag); the ball stands at
# its start-up place on empty cells.
python3 - <<'PY'
import struct
def level(tag):
    cells = bytearray(80)
    cells[79] = tag
    return bytes(cells) + struct.pack('<hhh', 120, 74, 1)
open('Levels/LEV01.DAT', 'wb').write(level(1))
for name, first in (('aaa', 1), ('bbb', 4)):
    for n in range(3):
        open(f'Sets/{name}/LEV0{n + 1}.DAT', 'wb').write(level(first + n))
PY
printf 'Title=Alpha Set\nAuthor=Ann\nLicense=CC0-1.0\n' >Sets/aaa/set.txt
printf 'Title=Beta Set\nAuthor=Bob\nLicense=MIT\n' >Sets/bbb/set.txt
cp -r Sets "$WORK/before"

SDL_AUDIODRIVER=dummy ./Editor --scale 1 --set aaa >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"
shot "$win"

wait_for() {  # a condition, with a generous limit
  local what=$1
  shift
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  shot "$win"
  fail "$what"
}
title_is() { [[ $(xdotool getwindowname "$win") == "$1" ]]; }
tag_of() { od -An -tu1 -j79 -N1 "$1" | tr -d ' '; }
same_files() { diff -r "$WORK/before" Sets >/dev/null; }

begin_case "Sets switches without writing set.txt"
wait_for "the editor is not on aaa: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - aaa"
# Keys queue up behind Ctrl+O: the set dialog takes them when it opens.
xdotool key ctrl+o Down Return   # from aaa on to bbb
# The edit area is emptied and holds no level of bbb: the title names none.
wait_for "Sets did not open bbb: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - bbb"
xdotool key ctrl+Down ctrl+o Up Return   # another level of bbb selected, then back to aaa
wait_for "Sets did not open aaa: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - aaa"
same_files || fail "a switch of sets wrote: $(diff -r "$WORK/before" Sets)"

begin_case "Load, Ctrl+End, Ctrl+PageUp, Ctrl+S exchanges the levels"
xdotool key ctrl+Down ctrl+l     # LEV02 of aaa (tag 2) in the edit area
wait_for "LEV02.DAT not loaded: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - aaa - LEV02.DAT"
xdotool key ctrl+End ctrl+Prior  # LEV03 moved up: it is LEV02 now, the loaded level LEV03
wait_for "no move: tags $(tag_of Sets/aaa/LEV02.DAT) $(tag_of Sets/aaa/LEV03.DAT)" test "$(tag_of Sets/aaa/LEV02.DAT)" = 3
# The title names the level in the edit area, which followed it, with nothing unsaved.
wait_for "the title does not follow the loaded level: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - aaa - LEV03.DAT"
xdotool key ctrl+s
# Another level is selected: Save asks first; its default saves into the loaded level.
answer_box Return "Glinto Level Editor"
wait_for "the title keeps its mark after Save: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - aaa - LEV03.DAT"
[[ $(tag_of Sets/aaa/LEV01.DAT) == 1 && $(tag_of Sets/aaa/LEV02.DAT) == 3 && $(tag_of Sets/aaa/LEV03.DAT) == 2 ]] ||
  fail "not exchanged: tags $(tag_of Sets/aaa/LEV01.DAT) $(tag_of Sets/aaa/LEV02.DAT) $(tag_of Sets/aaa/LEV03.DAT)"
cmp -s "$WORK/before/aaa/LEV02.DAT" Sets/aaa/LEV03.DAT || fail "LEV03.DAT is not the old LEV02.DAT"
cmp -s "$WORK/before/aaa/LEV03.DAT" Sets/aaa/LEV02.DAT || fail "LEV02.DAT is not the old LEV03.DAT"

begin_case "Shift+drag fills a rectangle"
xdotool key ctrl+Home ctrl+l 3   # LEV01 loaded, the green brick (code 3)
wait_for "LEV01.DAT not loaded: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - aaa - LEV01.DAT"
ex=35 ey=185
# From cell (2, 7) to cell (4, 9), counted from 1: cells (1, 6) to (3, 8).
xdotool mousemove --sync $((WIN_X + ex + 32 * 1 + 16)) $((WIN_Y + ey + 16 * 6 + 8))
xdotool keydown shift
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --sync $((WIN_X + ex + 32 * 1 + 16 + 16 * step)) $((WIN_Y + ey + 16 * 6 + 8 + 8 * step))
  sleep 0.05
done
shot "$win"
# Drawn as it grows: before the release the far corner's cell shows the
# brick of the first cell, and the middle of the rectangle too.
grown() {
  local first
  first=$(pixel $((ex + 32 * 1 + 16)) $((ey + 16 * 6 + 8)))
  [[ $first != 000000 && $(pixel $((ex + 32 * 3 + 16)) $((ey + 16 * 8 + 8))) == "$first" &&
     $(pixel $((ex + 32 * 3 + 16)) $((ey + 16 * 6 + 8))) == "$first" ]]
}
expect_shot "the rectangle is not drawn as it grows" grown
xdotool mouseup 1
xdotool keyup shift
sleep 0.2
xdotool key ctrl+s
want=$(python3 -c '
cells = [0] * 80
for row in range(6, 9):
    for column in range(1, 4):
        cells[column + 8 * row] = 3
cells[79] = 1
print(" ".join(map(str, cells)))')
painted() { [[ $(od -An -tu1 -N80 -w80 Sets/aaa/LEV01.DAT | xargs) == "$want" ]]; }
wait_for "LEV01.DAT is not the nine cells: $(od -An -tu1 -N80 -w80 Sets/aaa/LEV01.DAT)" painted
shot "$win"
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"
cmp -s "$WORK/before/aaa/set.txt" Sets/aaa/set.txt || fail "set.txt of aaa was written"
cmp -s "$WORK/before/bbb/set.txt" Sets/bbb/set.txt || fail "set.txt of bbb was written"

begin_case "After Load in aaa and a switch to bbb, Ctrl+S writes only what was answered"
xdotool key ctrl+Home ctrl+l     # aaa's LEV01, saved, in the edit area
wait_for "LEV01.DAT not loaded: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - aaa - LEV01.DAT"
xdotool key ctrl+o Down Return   # on to bbb: nothing unsaved, nothing asked
wait_for "Sets did not open bbb: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - bbb"
rm -rf "$WORK/bbb"
cp -r Sets/bbb "$WORK/bbb"
xdotool key ctrl+s               # nothing to save: no question, no write
# A brick painted after it: the title's mark shows that Ctrl+S was handled.
xdotool mousemove --sync $((WIN_X + ex + 32 * 5 + 16)) $((WIN_Y + ey + 16 * 2 + 8)) click 1
wait_for "the painting is not unsaved work: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - bbb *"
[[ -z $(xwininfo -root -tree | awk '/^     0x/ && /"Glinto Level Editor"/') ]] || fail "Ctrl+S asked with nothing to save"
diff -r "$WORK/bbb" Sets/bbb >/dev/null || fail "Ctrl+S after the switch wrote into bbb: $(diff -r "$WORK/bbb" Sets/bbb)"
xdotool key ctrl+s               # now it asks: Add as new level, Write over LEV01.DAT, Cancel
answer_box Escape "Glinto Level Editor"
sleep 0.5
diff -r "$WORK/bbb" Sets/bbb >/dev/null || fail "Cancel wrote into bbb: $(diff -r "$WORK/bbb" Sets/bbb)"
xdotool key ctrl+s
answer_box Return "Glinto Level Editor"   # the default: a new level at the end
wait_for "no LEV04.DAT in bbb: $(ls Sets/bbb)" test -e Sets/bbb/LEV04.DAT
wait_for "the title does not name the new level: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - bbb - LEV04.DAT"
for n in 1 2 3; do
  cmp -s "$WORK/bbb/LEV0$n.DAT" "Sets/bbb/LEV0$n.DAT" || fail "LEV0$n.DAT of bbb changed"
done
[[ $(od -An -tu1 -j$((5 + 8 * 2)) -N1 Sets/bbb/LEV04.DAT | tr -d ' ') == 3 ]] || fail "LEV04.DAT is not the painting"

kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "SIGTERM did not end the editor"
APP_PID=
echo PASS
