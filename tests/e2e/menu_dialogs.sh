#!/usr/bin/env bash
# The practice chooser and the About box with the real program.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"
start_game_on_menu

begin_case "the practice chooser"
xdotool key p
expect_shot "P did not open the chooser" pixel_is_not 150 474 404040
xdotool key Right Right Right
shot "$main"
# The preview at 192, 121 shows level 4 exactly as its file says.
preview_is_level4() {
  python3 - "$dir/Levels/LEV04.DAT" "$WORK/shot.png" "$WIN_X" "$WIN_Y" "$E2E_BIN/Pictures/Bricks.bmp" <<'PY'
import subprocess, sys
level = open(sys.argv[1], 'rb').read()
shot, wx, wy, bricks = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
def px(img, x, y):
    out = subprocess.run(['convert', img, '-format', '%[hex:u.p{' + str(x) + ',' + str(y) + '}]', 'info:'],
                         capture_output=True, text=True).stdout
    return out[:6].lower()
checked = 0
for row in range(10):
    for col in range(8):
        code = level[col + 8 * row]
        if code > 15: code = 10
        want = px(bricks, 16, 16 * code + 8)
        got = px(shot, wx + 192 + 32 * col + 16, wy + 121 + 16 * row + 8)
        assert got == want, (col, row, code, got, want)
        checked += 1
print('cells checked:', checked)
PY
}
expect_shot "the preview does not show level 4" preview_is_level4
expect_shot "no level number" colour_above 20 283 317 74 36 ffff00

xdotool key Return  # OK: a practice game on level 4
wait_level_start "$main"
expect_shot "no level number in the panel" colour_above 10 439 341 22 22 ffff00
expect_shot "lives do not show '-'" colour_between 0 40 312 363 33 22 ffff00
expect_shot "the best score does not show '-'" colour_below 40 395 319 66 22 ffff00
hold Down 0.2
shot "$main"
expect_shot "Down did not start the level" shows_message none
hold q 0.2
shot "$main"
expect_shot "a practice game's Q does not go back to the menu" shows_menu_screen

begin_case "the About box"
# About: the command at 538, 456 in the bar; OK at 133, 162 inside the box.
xdotool mousemove --window "$main" 580 462 click 1
shot "$main"
about_x=$(((640 - 320) / 2))
about_y=$(((480 - 201) / 2))
expect_pixel $((about_x + 1)) $((about_y + 100)) 808080 "the About box's grey outline"
expect_shot "no caption" colour_above 30 $((about_x + 72)) $((about_y + 26)) 176 32 ffff00
xdotool mousemove --window "$main" $((about_x + 133 + 27)) $((about_y + 162 + 7)) click 1
shot "$main"
expect_shot "OK did not close the About box" pixel_is_not $((about_x + 1)) $((about_y + 100)) 808080
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=
echo PASS
