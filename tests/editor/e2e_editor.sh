#!/usr/bin/env bash
# The real Editor in an X server: choose a level in the list, step to the
# next with Ctrl+Down, load it, paint cells, drag the ball, turn its
# direction, save, and compare the file's bytes with what was painted.
# Usage: e2e_editor.sh BIN_DIR   (build/bin with Editor, Pictures, Fonts)
# E2E_KEEP_SHOT=path keeps the last screenshot as a PNG.
E2E_BIN=${1:-${E2E_BIN:-}}
E2E_BIN=$(cd "$E2E_BIN" && pwd)
export E2E_BIN
source "$(dirname "$0")/../e2e/lib.sh"

# 1024 x 768: the window's whole scale factor is 1, so window pixels are the editor's.
start_x 1024x768x24
dir=$(make_folder nolevels)
mkdir -p "$dir/Levels"
python3 - "$dir/Levels" <<'PY'
import struct, sys
folder = sys.argv[1]
def level(cells, x, y, d):
    return bytes(cells) + struct.pack('<hhh', x, y, d)
one = [0] * 80
one[0] = 5
two = [0] * 80
for c in range(8): two[8 * 1 + c] = 1   # a row of white bricks
two[8 * 9 + 0] = 14                     # a death brick, bottom left
open(f'{folder}/LEV01.DAT', 'wb').write(level(one, 120, 74, 1))
open(f'{folder}/LEV02.DAT', 'wb').write(level(two, 120, 74, 1) + b'tail kept')
open(f'{folder}/LEV03.DAT', 'wb').write(level([0] * 80, 8, 2, -1))
PY
cp -r "$dir/Levels" "$WORK/before"

begin_case "paint, drag the ball and save"
cd "$dir"
SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(xdotool search --sync --pid "$APP_PID" 2>/dev/null | head -1) || true
[[ -n $win ]] || fail "no editor window"
for _ in $(seq 50); do [[ $(window_size "$win") == 733x387 ]] && break; sleep 0.1; done
[[ $(window_size "$win") == 733x387 ]] || fail "the window is $(window_size "$win"), not 733x387"
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
shot "$win"

# Moves the pointer to editor pixel (x, y) and clicks with a button.
click_at() {
  xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click "${3:-1}"
  sleep 0.15
}

expect_pixel 5 5 808080 "the grey top of the window"
expect_pixel 5 75 244e8c "the band behind lblMsg"
expect_pixel 5 200 000000 "the black lower half"
expect_pixel 327 205 ff0000 "the selection frame round the white brick"
expect_shot "no level names in the list" colour_above 50 19 32 101 93 ffff00

click_at 560 171           # the first entry, LEV01.DAT
xdotool key ctrl+Down     # on to LEV02.DAT
sleep 0.2
click_at 341 101          # Load
# Paint: red brick into cells (0, 0) and (7, 9), a gem into (3, 2); the right
# button empties (0, 9), where the file had a death brick.
click_at 346 285          # palette: red (code 4)
click_at $((35 + 5)) $((185 + 5))
click_at $((35 + 250)) $((185 + 155))
click_at 475 259          # palette: gem (code 15)
click_at $((35 + 100)) $((185 + 40))
click_at $((35 + 10)) $((185 + 150)) 3

# Drag the ball from its place (120, 72) onto the empty cell (5, 7).
xdotool mousemove --sync $((WIN_X + 35 + 126)) $((WIN_Y + 185 + 78))
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --sync $((WIN_X + 35 + 126 + 11 * step)) $((WIN_Y + 185 + 78 + 10 * step))
  sleep 0.05
done
xdotool mousemove --sync $((WIN_X + 35 + 175)) $((WIN_Y + 185 + 120))
sleep 0.2
shot "$win"
# The dragged outline is drawn with the pointer; the ball itself waits.
expect_shot "no outline follows the pointer while dragging" colour_above 3 $((35 + 175 - 8)) $((185 + 120 - 8)) 16 16 ffffff
xdotool mouseup 1
sleep 0.2
click_at 332 348          # BallDir: now up
xdotool mousemove --sync $((WIN_X + 387)) $((WIN_Y + 101)) mousedown 1   # Save, held
sleep 0.2
shot "$win"
expect_pixel 364 92 ff0000 "the pressed frame round Save"
xdotool mouseup 1
sleep 0.3
shot "$win"
expect_pixel 364 92 244e8c "the pressed frame painted over on release"
expect_shot "no message in lblMsg" colour_above 20 319 72 182 14 ffff00
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"

# The file holds what was painted, the ball at X 168, Y 114 and Dir -1 (up),
# and keeps its tail; the other levels are untouched.
python3 - "$WORK/want.dat" <<'PY'
import struct, sys
cells = [0] * 80
for c in range(8): cells[8 * 1 + c] = 1
cells[0] = 4
cells[8 * 9 + 7] = 4
cells[8 * 2 + 3] = 15
cells[8 * 9 + 0] = 0
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 168, 114, -1) + b'tail kept')
PY
if ! cmp "$WORK/want.dat" "$dir/Levels/LEV02.DAT"; then
  od -An -tu1 "$dir/Levels/LEV02.DAT" >&2
  fail "LEV02.DAT does not hold what was painted"
fi
cmp "$WORK/before/LEV01.DAT" "$dir/Levels/LEV01.DAT" || fail "LEV01.DAT changed"
cmp "$WORK/before/LEV03.DAT" "$dir/Levels/LEV03.DAT" || fail "LEV03.DAT changed"

xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the editor"
APP_PID=

# ---- the list never follows a nudge, and Save writes the file chosen --------------
begin_case "the list never follows a nudge"
# Starts the editor in a fresh folder holding the levels made by `levels`
# (python writing into the folder given) and focuses its window.
start_editor() {
  local who=${1:-}
  dir=$(make_folder nolevels)
  mkdir -p "$dir/Levels" "$WORK/tmp"
  python3 - "$dir/Levels" <<<"$LEVELS"
  cd "$dir"
  if [[ $who == nobody ]]; then
    chmod -R a+rX "$WORK"
    SDL_AUDIODRIVER=dummy setpriv --reuid=nobody --regid=nogroup --clear-groups ./Editor >"$WORK/out.txt" 2>&1 &
  else
    SDL_AUDIODRIVER=dummy TMPDIR="$WORK/tmp" ./Editor >"$WORK/out.txt" 2>&1 &
  fi
  APP_PID=$!
  win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"
  sleep 0.5
  shot "$win"
}
end_editor() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key Escape
  wait_exit "$APP_PID" 10 || fail "Esc did not end the editor"
  APP_PID=
}
LEVELS='
import struct, sys
folder = sys.argv[1]
def level(cells, x, y, d):
    return bytes(cells) + struct.pack("<hhh", x, y, d)
gem = [0] * 80
gem[8 * 8 + 3] = 15                     # a gem under the ball
walled = [0] * 80
walled[0] = 1                           # a white brick walled in by stone
for c in (1, 8, 9): walled[c] = 10
open(f"{folder}/LEV01.DAT", "wb").write(level(gem, 104, 50, 1))
open(f"{folder}/LEV02.DAT", "wb").write(level(walled, 104, 50, 1))
open(f"{folder}/LEV03.DAT", "wb").write(level([0] * 80, 8, 2, -1))
'
start_editor
cp -r Levels "$WORK/before2"
click_at 560 171           # LEV01.DAT
click_at 341 101          # Load
click_at 560 171           # LEV01.DAT again: the list has the focus
xdotool key Down          # the ball moves down 2 pixels; the list stays
sleep 0.2
click_at 387 101          # Save
sleep 0.3
python3 - "$WORK/want01.dat" <<'PY'
import struct, sys
cells = [0] * 80
cells[8 * 8 + 3] = 15
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 104, 52, 1))
PY
cmp "$WORK/want01.dat" Levels/LEV01.DAT || fail "Save after a nudge in the list did not write LEV01.DAT"
cmp "$WORK/before2/LEV02.DAT" Levels/LEV02.DAT || fail "the nudge moved the list on and Save wrote LEV02.DAT"

# ---- Check ------------------------------------------------------------------------
begin_case "Check"
# The level with the gem, in the edit area: its way is drawn over it in cyan.
xdotool key ctrl+k
for _ in $(seq 150); do
  shot "$win"
  [[ $(count_colour 35 185 256 160 00ffff) -gt 20 ]] && break
  sleep 0.2
done
[[ $(count_colour 35 185 256 160 00ffff) -gt 20 ]] || fail "Check drew no way through the level with a gem"
convert "$WORK/shot.png" -crop "243x32+$((WIN_X + 276))+$((WIN_Y + 55))" +repage rgb:"$WORK/clearable.rgb"
xdotool key ctrl+k        # hides the trail
sleep 0.3
shot "$win"
[[ $(count_colour 35 185 256 160 00ffff) -eq 0 ]] || fail "Ctrl+K did not hide the trail"
# The walled-in brick: the check ends with no trail and another verdict.
xdotool key ctrl+Down
sleep 0.2
click_at 341 101          # Load LEV02
xdotool key ctrl+k
last=
same=0
for _ in $(seq 300); do
  sleep 0.2
  shot "$win"
  convert "$WORK/shot.png" -crop "243x32+$((WIN_X + 276))+$((WIN_Y + 55))" +repage rgb:"$WORK/msg.rgb"
  now=$(md5sum <"$WORK/msg.rgb")
  if [[ $now == "$last" ]]; then same=$((same + 1)); else same=0; last=$now; fi
  [[ $same -ge 10 ]] && break   # unchanged for two seconds: no more progress
done
[[ $same -ge 10 ]] || fail "Check on the walled-in brick never ended"
[[ $(count_colour 35 185 256 160 00ffff) -eq 0 ]] || fail "Check found a way to a walled-in brick"
[[ $(count_colour 276 55 243 32 ffff00) -gt 20 ]] || fail "no verdict in lblMsg"
cmp -s "$WORK/msg.rgb" "$WORK/clearable.rgb" && fail "the walled-in brick got the same verdict as the gem"
end_editor

# ---- Play -------------------------------------------------------------------------
begin_case "Play"
# One white brick straight above the ball, which starts going up: the game
# clears it, starts the level again as practice does, and Q returns to the editor.
mkdir -p "$WORK/tmp"
start_editor
click_at 560 171           # LEV01.DAT
click_at 465 348          # Clear
click_at 346 207          # palette: white (code 1)
click_at $((35 + 100)) $((185 + 40))   # cell (3, 2)
click_at 332 348          # BallDir: up
xdotool key ctrl+p
game=$(wait_main_window 640x480) || fail "Play started no game window"
ls "$WORK/tmp"/glinto-play-* >/dev/null 2>&1 || fail "no temporary level while the game runs"
brick_drawn() { colour_below 100 288 153 32 16 000000; }
shot "$game"
expect_shot "the game does not show the painted brick" brick_drawn
expect_shot "the game does not wait for Down" shows_message start
hold Down 0.3
# The brick goes (and the bonus is counted), then the level starts again as
# practice does and waits for a fresh Down; Q there ends the practice game.
cleared() { ! brick_drawn; }
expect_shot "the painted level was not cleared in the game" cleared
expect_shot "the level did not start again" brick_drawn
expect_shot "the level started again does not wait for Down" shows_message start
# The X server here has no window manager: give the game the keyboard.
xdotool windowfocus --sync "$game" 2>/dev/null || true
hold q 0.3
game_gone() { [[ -z $(windows | while read -r w; do window_size "$w"; done | grep -x 640x480) ]]; }
for _ in $(seq 150); do
  game_gone && break
  sleep 0.2
done
game_gone || fail "Q did not end the game"
sleep 0.5
kill -0 "$APP_PID" || fail "the editor ended with the game"
ls "$WORK/tmp"/glinto-play-* >/dev/null 2>&1 && fail "the temporary level was left behind"
cmp "$WORK/before2/LEV01.DAT" Levels/LEV01.DAT || fail "Play saved the edit area"
# Unsaved changes: Esc asks, Esc on the question (Cancel) keeps the editor,
# and SIGTERM ends it without asking.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Escape
sleep 1
answer_box Escape "Glinto Level Editor"
sleep 0.5
kill -0 "$APP_PID" || fail "Cancel on the question ended the editor"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "SIGTERM waited on a question"
APP_PID=

# ---- a save that fails shows its whole reason -----------------------------------------
begin_case "a save that fails"
if [[ $(id -u) -eq 0 ]]; then
  start_editor nobody
else
  start_editor
fi
chmod 444 Levels/LEV01.DAT
click_at 560 171           # LEV01.DAT
click_at $((35 + 250)) $((185 + 5))
click_at 387 101          # Save: refused
sleep 0.5
shot "$win"
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "${E2E_KEEP_SHOT%.png}-refused.png"
cmp "$WORK/before2/LEV01.DAT" Levels/LEV01.DAT || fail "a read-only file was written"
# Two lines of text, both inside the label and clear of its right edge: a
# clipped message would run into it.
[[ $(count_colour 276 56 243 15 ffff00) -gt 20 ]] || fail "no first line of the reason"
[[ $(count_colour 276 72 243 14 ffff00) -gt 5 ]] || fail "no second line of the reason"
[[ $(count_colour 516 55 7 32 ffff00) -eq 0 ]] || fail "the message runs to the label's edge"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "SIGTERM did not end the editor"
APP_PID=

# Without a Levels folder: the message, then the end, and no editor window.
cd "$(make_folder nolevels)"
expect_ends_after_message Editor 733x387 "no Levels folder" "Glinto Level Editor" "Folder not found: 'Levels'"
echo "PASS"
