#!/usr/bin/env bash
# The real Editor in an X server: choose a level in the list, step to the
# next with Ctrl+Down, load it, paint cells, drag the ball, turn its
# direction, save, and compare the file's bytes with what was painted.
# Usage: e2e_editor.sh BIN_DIR   (build/bin with Editor, Pictures, Fonts)
# E2E_KEEP_SHOT=path keeps the last screenshot as a PNG.
E2E_BIN=${1:-${E2E_BIN:-}}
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

cd "$dir"
SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(xdotool search --sync --pid "$APP_PID" 2>/dev/null | head -1) || true
[[ -n $win ]] || fail "no editor window"
for _ in $(seq 50); do [[ $(window_size "$win") == 523x387 ]] && break; sleep 0.1; done
[[ $(window_size "$win") == 523x387 ]] || fail "the window is $(window_size "$win"), not 523x387"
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

click_at 40 40            # the first entry, LEV01.DAT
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
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "523x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"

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

# Without a Levels folder: the message, then the end, and no editor window.
cd "$(make_folder nolevels)"
expect_ends_after_message Editor 523x387 "no Levels folder" "Glinto Level Editor"
echo "PASS"
