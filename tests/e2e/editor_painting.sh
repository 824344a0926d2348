#!/usr/bin/env bash
# The real Editor painted as a level maker paints: a drag with the button
# held across four cells in one jump paints all four, and one Ctrl+Z empties
# them all; then a level made with the keyboard alone, saved and its bytes
# read back.
source "$(dirname "$0")/lib.sh"
start_x 1024x768x24
dir=$(make_folder nolevels)
mkdir -p "$dir/Levels"
python3 - "$dir/Levels" <<'PY'
import struct, sys
for n in (1, 2):
    open(f'{sys.argv[1]}/LEV0{n}.DAT', 'wb').write(bytes(80) + struct.pack('<hhh', 104, 50, 1))
PY
cd "$dir"
SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"

# Level bytes: cells as "offset:code ...", then the ball's X, Y and direction.
level_bytes() {
  python3 - "$1" "$2" "$3" "$4" "$5" <<'PY'
import struct, sys
cells = bytearray(80)
for pair in sys.argv[2].split():
    offset, code = pair.split(':')
    cells[int(offset)] = int(code)
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])))
PY
}
# Waits until a level file holds the bytes wanted; a save is written by
# the editor's own pump, which a busy machine may delay.
expect_file() {
  local file=$1 want=$2 what=$3 deadline=$((SECONDS + ${E2E_PATIENCE:-30}))
  until cmp -s "$file" "$want"; do
    if ((SECONDS >= deadline)); then
      shot "$win"
      fail "$what: $(od -An -tu1 -w86 "$file")"
    fi
    sleep 0.2
  done
}
ex=35 ey=185  # the edit area in the window

begin_case "a drag across four cells is four cells and one undo"
xdotool key ctrl+Home ctrl+l 3   # LEV01, loaded; brick 3 (green)
shot "$win"
xdotool mousemove --sync $((WIN_X + ex + 10)) $((WIN_Y + ey + 8))
xdotool mousedown 1
# One jump from cell (0, 0) to cell (3, 0): the cells between are on its way.
xdotool mousemove --sync $((WIN_X + ex + 110)) $((WIN_Y + ey + 8))
xdotool mouseup 1
for column in 0 1 2 3; do
  expect_shot "cell ($column, 0) was not painted" pixel_is_not $((ex + 32 * column + 16)) $((ey + 4)) 000000
done
expect_shot "cell (4, 0) was painted" pixel_is $((ex + 4 * 32 + 16)) $((ey + 4)) 000000
xdotool key ctrl+s
level_bytes "$WORK/painted.dat" "0:3 1:3 2:3 3:3" 104 50 1
expect_file Levels/LEV01.DAT "$WORK/painted.dat" "the drag was not saved as four cells"
xdotool key ctrl+z ctrl+s
level_bytes "$WORK/empty.dat" "" 104 50 1
expect_file Levels/LEV01.DAT "$WORK/empty.dat" "one Ctrl+Z did not empty all four cells"

begin_case "a level made with the keyboard alone"
# Ctrl+End selects LEV02 and gives the edit area the keys; its cursor
# starts in the cell the mouse framed last.
xdotool key ctrl+End ctrl+l
xdotool mousemove --sync 0 0
xdotool key Up Up Up Up Left Left Left Left Left Left Left Left
xdotool key 5 space Right e space Down Down space Tab Tab Tab f Right Right space Left Left Delete
# Shift+arrows nudge the ball; Ctrl+U turns it upwards; Ctrl+S saves.
xdotool key shift+Right shift+Right shift+Down ctrl+u ctrl+s
# Cells (0, 0) = 5, (1, 0) = 14 and (3, 2) = 15; (1, 2) was painted and emptied.
level_bytes "$WORK/keys.dat" "0:5 1:14 19:15" 108 52 -1
expect_file Levels/LEV02.DAT "$WORK/keys.dat" "the level made with keys is not what was typed"
shot "$win"
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"
# The cursor stands in cell (1, 2) and the edit area carries the focus mark.
expect_shot "no cell cursor" pixel_is $((ex + 32 + 1)) $((ey + 32 + 8)) c00000
expect_shot "no focus mark round the edit area" pixel_is $((ex - 3)) $((ey - 3)) ffff00
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "SIGTERM did not end the editor"
APP_PID=
echo PASS
