#!/usr/bin/env bash
# The colour marks in the real game: S on the menu switches them and a new
# run remembers it; with them on, the five colour bricks of a practice level
# differ from one another in grey alone; with them off, the playfield is the
# plain brick sheet pixel for pixel.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"

# Row 2: the five colour bricks in columns 1..5; row 4: the four selectors;
# the ball starts low, away from them, going down.
python3 - "$WORK/five.dat" <<'PY'
import struct, sys
cells = [0] * 80
for i, code in enumerate([1, 2, 3, 4, 5]):
    cells[1 + i + 8 * 2] = code
for i, code in enumerate([6, 7, 8, 9]):
    cells[1 + i + 8 * 4] = code
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 120, 130, 1))
PY

# The 32 x 16 sprites of a sheet, as raw RGB for the measure below.
sheet_rgb() { convert "Pictures/$1" -depth 8 rgb:"$WORK/$1.rgb"; }
sheet_rgb Bricks.bmp
sheet_rgb MarkedBricks.bmp

# The playfield of the last shot, as raw RGB.
playfield_rgb() {
  convert "$WORK/shot.png" -crop "256x160+$((WIN_X + 192))+$((WIN_Y + 121))" +repage -depth 8 rgb:"$WORK/field.rgb"
}

# Checks the playfield against a sheet and, with "apart", that every two
# colour bricks differ in grey (each less its own mean) by 40 or more over a
# tenth of their pixels. Prints what is wrong, nothing when all is well.
measure() {
  python3 - "$WORK/field.rgb" "$WORK/$1.rgb" "$2" <<'PY'
import sys
field, sheet, apart = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read(), sys.argv[3] == 'apart'
def cell(data, width, x0, y0):
    return [tuple(data[3 * ((y0 + y) * width + x0 + x):][:3]) for y in range(16) for x in range(32)]
def sprite(code):
    return cell(sheet, 32, 0, 16 * code)
level = {(1 + i, 2): 1 + i for i in range(5)}
level.update({(1 + i, 4): 6 + i for i in range(4)})
wrong = []
for col in range(8):
    for row in range(10):
        if cell(field, 256, 32 * col, 16 * row) != sprite(level.get((col, row), 0)):
            wrong.append(f'cell {col},{row}')
if wrong:
    print('not the sheet at ' + ', '.join(wrong[:6]))
def greys(c):
    g = [0.299 * r + 0.587 * gr + 0.114 * b for r, gr, b in c]
    m = sum(g) / len(g)
    return [v - m for v in g]
if apart:
    bricks = [greys(cell(field, 256, 32 * (1 + i), 32)) for i in range(5)]
    for a in range(5):
        for b in range(a + 1, 5):
            n = sum(abs(p - q) >= 40 for p, q in zip(bricks[a], bricks[b]))
            if n * 10 < 512:
                print(f'colours {a + 1} and {b + 1} differ in grey at only {n} of 512 pixels')
PY
}

# The practice level waiting for Down, shot and measured against a sheet.
practice_shows() {
  local sheet=$1 apart=$2 problem
  SDL_AUDIODRIVER=dummy ./Glinto --practice "$WORK/five.dat" --scale 1 >"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  main=$(wait_main_window 640x480) || fail "no game window"
  wait_level_start "$main"
  playfield_rgb
  problem=$(measure "$sheet" "$apart")
  [[ -z $problem ]] || fail "$problem"
  kill -TERM "$APP_PID"
  wait_exit "$APP_PID" 30 || fail "SIGTERM did not end the game"
  APP_PID=
}

# The menu key S, then Esc; the setting the file keeps afterwards.
switch_marks_on_menu() {
  start_game_on_menu
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key s
  for _ in $(seq 300); do
    grep -qx "colour-marks=$1" Settings.txt 2>/dev/null && break
    sleep 0.1
  done
  grep -qx "colour-marks=$1" Settings.txt || fail "Settings.txt does not say colour-marks=$1: $(cat Settings.txt 2>&1)"
  xdotool key Escape
  wait_exit "$APP_PID" 30 || fail "Esc did not end the game"
  APP_PID=
}

begin_case "off by default: the plain bricks"
practice_shows Bricks.bmp same

begin_case "S on the menu switches the marks on, kept in Settings.txt"
printf '# my own line\nkey-quit=X\n' >Settings.txt
switch_marks_on_menu yes
grep -qx '# my own line' Settings.txt && grep -qx 'key-quit=X' Settings.txt ||
  fail "the player's own lines were not kept: $(cat Settings.txt)"

begin_case "on in the next run: every two colours differ in grey"
practice_shows MarkedBricks.bmp apart
[[ -n ${E2E_KEEP_SHOT:-} ]] && cp "$WORK/shot.png" "$E2E_KEEP_SHOT"

begin_case "a watched game shows the marks as the player has them"
# A practice game with the marks on, its recording watched with --replay:
# the five colour bricks are the marked ones and the Marks box is ticked.
before=$(ls Replays/*.glr 2>/dev/null | wc -l || true)
# The level is the set's first too, so the watched game has no changed
# levels to tell of first.
cp "$WORK/five.dat" Levels/LEV01.DAT
SDL_AUDIODRIVER=dummy ./Glinto --practice "$WORK/five.dat" --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no game window"
wait_level_start "$main"
hold Down 0.2
sleep 1
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "SIGTERM did not end the game"
APP_PID=
rec=$(ls Replays/*.glr 2>/dev/null | tail -n 1 || true)
[[ -n $rec && $(ls Replays/*.glr | wc -l) -gt $before ]] || fail "the practice game left no recording"
settings=$(md5sum <Settings.txt)
SDL_AUDIODRIVER=dummy ./Glinto --replay "$rec" --scale 1 >"$WORK/replay.txt" 2>"$WORK/err.txt" &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no window for the replay"
marked_row() {
  playfield_rgb
  python3 - "$WORK/field.rgb" "$WORK/MarkedBricks.bmp.rgb" <<'PY'
import sys
field, sheet = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
def cell(data, width, x0, y0):
    return [tuple(data[3 * ((y0 + y) * width + x0 + x):][:3]) for y in range(16) for x in range(32)]
sys.exit(0 if all(cell(field, 256, 32 * (1 + i), 32) == cell(sheet, 32, 0, 16 * (1 + i)) for i in range(5)) else 1)
PY
}
shot "$main"
expect_shot "the watched game does not show the marked bricks" marked_row
expect_shot "the Marks box is not ticked while the game is watched" colour_above 5 128 457 13 13 000000
wait_exit "$APP_PID" 150 || fail "the replay did not end by itself"
APP_PID=
[[ $(md5sum <Settings.txt) == "$settings" ]] || fail "watching changed Settings.txt: $(cat Settings.txt)"

begin_case "the menu shows them on after a restart; S switches them off"
start_game_on_menu
# The check box at x 128 of the command bar (at 0, 450) has its black tick.
expect_shot "the Marks box is not ticked" colour_above 5 128 457 13 13 000000
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key Escape
wait_exit "$APP_PID" 30 || fail "Esc did not end the game"
APP_PID=
switch_marks_on_menu no

begin_case "off again: the screen is as without them"
practice_shows Bricks.bmp same
echo PASS
