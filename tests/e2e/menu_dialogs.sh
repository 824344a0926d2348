#!/usr/bin/env bash
# The practice chooser and the About box with the real program.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"
SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
sleep 0.5

xdotool key p
sleep 0.6
for _ in 1 2 3; do xdotool key Right; sleep 0.2; done
sleep 0.3
shot "$main"
# The preview at 192, 121 shows level 4 exactly as its file says.
python3 - "$dir/Levels/LEV04.DAT" "$WORK/shot.png" "$WIN_X" "$WIN_Y" "$E2E_BIN/Pictures/Bricks.bmp" <<'PY' || fail "the preview does not show level 4"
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
[[ $(count_colour 283 317 74 36 ffff00) -gt 20 ]] || fail "no level number"

xdotool key Return  # OK: a practice game on level 4
sleep 0.8
shot "$main"
[[ $(count_colour 439 341 22 22 ffff00) -gt 10 ]] || fail "no level number in the panel"
[[ $(count_colour 312 363 33 22 ffff00) -gt 0 && $(count_colour 312 363 33 22 ffff00) -lt 40 ]] ||
  fail "lives do not show '-'"
[[ $(count_colour 395 319 66 22 ffff00) -lt 40 ]] || fail "the best score does not show '-'"
hold Down 0.2
sleep 0.3
hold q 0.2
sleep 2.5
shot "$main"
[[ $(pixel 150 460) == 404040 ]] || fail "a practice game's Q does not go back to the menu"

# About: the command at 538, 456 in the bar; OK at 133, 162 inside the box.
xdotool mousemove --window "$main" 580 462 click 1
sleep 0.6
shot "$main"
about_x=$(((640 - 320) / 2))
about_y=$(((480 - 201) / 2))
expect_pixel $((about_x + 1)) $((about_y + 100)) 808080 "the About box's grey outline"
[[ $(count_colour $((about_x + 72)) $((about_y + 26)) 176 32 ffff00) -gt 30 ]] || fail "no caption"
xdotool mousemove --window "$main" $((about_x + 133 + 27)) $((about_y + 162 + 7)) click 1
sleep 0.6
shot "$main"
[[ $(pixel $((about_x + 1)) $((about_y + 100))) != 808080 ]] || fail "OK did not close the About box"
xdotool key Escape
wait_exit "$APP_PID" 5 || fail "Esc did not end the program"
APP_PID=
echo PASS
