#!/usr/bin/env bash
# The game's main window, a level start and the missing Levels folder, with
# the real program in an X server.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
# Level 1 of our own: a row of white bricks and a gem.
python3 - "$dir/Levels/LEV01.DAT" <<'PY'
import struct, sys
cells = [0] * 80
for c in range(8): cells[8 * 1 + c] = 1
cells[8 * 3 + 2] = 15
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 120, 74, 1))
PY

cd "$dir"
SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return   # Enter answers No: a window, not full screen
main=$(wait_main_window 640x480) || fail "no 640 x 480 main window"
begin_case "the menu"
shot "$main"
expect_pixel 173 60 808080 "Shape3, the grey frame of the message line"
expect_pixel 300 72 244e8c "tMessage's blue"
expect_pixel 173 317 808080 "Shape2, the grey frame of the panel"
expect_pixel 150 474 404040 "the command bar"
expect_pixel 186 458 808080 "Start's face"
expect_pixel 10 460 ffffff "the coloured-ball check box"
expect_shot "no yellow digits in tScore" colour_above 5 242 319 66 22 ffff00

begin_case "a level start"
xdotool key Return  # Start
shot "$main"
expect_shot "the white bricks of row 1 are not in the playfield" colour_below 800 192 137 256 16 000000
expect_shot "no message while waiting for Down" colour_above 50 174 61 292 22 ffff00
hold Down 0.3
shot "$main"
expect_shot "the message line did not clear after Down" colour_below 1 174 61 292 22 ffff00
kill -0 "$APP_PID" || fail "the game ended"

begin_case "Q, then Esc on the menu"
# Q ends the game; Esc on the menu ends the program through its shutdown.
hold q 0.2
close_table "$main"
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=

begin_case "no Levels folder"
# Without a Levels folder: only the message, then the end.
cd "$(make_folder nolevels)"
expect_ends_after_message Glinto 640x480 "no Levels folder" Glinto "Folder not found: 'Levels'"
echo "PASS"
