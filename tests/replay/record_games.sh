#!/usr/bin/env bash
# Records the whole games that tests/replay replays, by playing the real game
# in a window with held keys, on a small level set made for it (each level's
# bytes travel in the recording). Run it after a change to the game's flow
# that is meant, then update the expected ends in real_games_test.cpp:
#   E2E_BIN=build/bin tests/replay/record_games.sh
source "$(dirname "$0")/../e2e/lib.sh"
out=$(cd "$(dirname "$0")" && pwd)/games
start_x
dir=$(make_folder)
cd "$dir"

# Level n as 86 bytes: cells (column + 8 x row) and the ball's start.
level() {  # FILE X Y DIR CELL=CODE...
  python3 - "$@" <<'PY'
import struct, sys
path, x, y, d, *cells = sys.argv[1:]
grid = bytearray(80)
for c in cells:
    at, code = c.split('=')
    col, row = map(int, at.split(','))
    grid[col + 8 * row] = int(code)
open(path, 'wb').write(bytes(grid) + struct.pack('<hhh', int(x), int(y), int(d)))
PY
}
mkdir -p Sets/rehearsal
printf 'Title=Rehearsal\n' >Sets/rehearsal/set.txt
for n in 01 03 04 05 06 07 08 09 10 11 12; do
  # Up first, then down onto one white brick: about a second and a half.
  level "Sets/rehearsal/LEV$n.DAT" 8 82 0 0,9=1
done
# Straight down onto a death brick, unless steered right to the white brick.
level Sets/rehearsal/LEV02.DAT 8 82 1 0,8=14 7,0=1

play() {
  SDL_AUDIODRIVER=dummy ./Glinto --windowed --set rehearsal >>"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  main=$(wait_main_window 640x480) || fail "no main window"
  shot "$main"
  expect_shot "no menu" shows_menu
}
go_on() {
  wait_level_start "$main"
  hold Down 0.1
  shot "$main"
  expect_shot "the level did not start" shows_message none
}
name_and_leave() {
  shot "$main"
  E2E_PATIENCE=60 expect_shot "no high-score table" shows_table
  xdotool type --delay 80 "$1"
  xdotool key Return
  xdotool key Return
  shot "$main"
  expect_shot "the table did not close" shows_menu
  xdotool key Escape
  wait_exit "$APP_PID" || fail "Esc did not end the program"
  APP_PID=
}
newest() { ls -t Replays/*.glr | head -n 1; }

# ONLY=short records the second game alone.
if [[ ${ONLY:-} != short ]]; then
begin_case "a long game: a pause, a death brick, R, level ends, an extra life, Q"
play
xdotool key Return
go_on
wait_level_start "$main"
hold Down 0.1
hold Up 0.1
shot "$main"
expect_shot "no pause" shows_message paused
hold Down 0.1
# Level 2: the ball falls on the death brick; then steered to the white one.
go_on
wait_level_start "$main"
xdotool keydown Right
hold Down 0.1
sleep 3
xdotool keyup Right
# Level 3: R at once, for a life; then cleared.
go_on
hold r 0.1
for _ in 1 2 3 4 5 6 7 8 9 10; do go_on; done
wait_level_start "$main"
hold q 0.1
name_and_leave RPL
cp "$(newest)" "$out/long_game.glr"
fi

begin_case "a short game at Fast speed, quit at a level start"
play
xdotool key space
xdotool key Return
go_on
wait_level_start "$main"
hold q 0.1
name_and_leave QS
cp "$(newest)" "$out/fast_quit_at_start.glr"
for f in "$out"/*.glr; do
  echo "$(basename "$f"): $("$E2E_BIN/../tools/checker/glinto_check" --verify-replay "$f")"
done
echo PASS
