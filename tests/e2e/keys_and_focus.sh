#!/usr/bin/env bash
# Keys as a desktop sends them (the X server's own key repeat) and the focus
# going to another window, with the real game: a held key acts once, Q leaves
# a level that has not started or is paused, Esc and Enter close About, and a
# running game pauses when another window takes the keyboard.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
# Level 1: a ball flying up and down column 3 under a ceiling of bricks that
# nothing removes; it takes the one white brick in its way (3 points) and
# never reaches the other, so the level goes on for ever.
python3 - "$dir/Levels/LEV01.DAT" <<'PY'
import struct, sys
cells = [0] * 80
for c in range(8): cells[8 * 0 + c] = 10
cells[8 * 2 + 3] = 1
cells[8 * 6 + 7] = 1
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 100, 74, 1))
PY
cd "$dir"
start_game_on_menu

focus_game() { xdotool windowfocus --sync "$main" 2>/dev/null || true; }

# From the menu to a level that waits for Down.
start_level() {
  shot "$main"
  expect_shot "not on the menu before Enter" shows_menu
  xdotool key Return
  shot "$main"
  expect_shot "Enter did not start a level that waits for Down" shows_message start
}

# After Q: the game's end, then the high-score table (with the name box
# when the game scored), closed with Enter, back on the menu.
expect_game_over_to_menu() {
  close_table "$main"
  kill -0 "$APP_PID" || fail "the game ended"
}

# The picture is the same over half a second (the ball does not move).
still() {
  local a
  a=$(playfield_sum)
  sleep 0.5
  shot "$main"
  [[ $(playfield_sum) == "$a" ]]
}
moving() { ! still; }

begin_case "H, then Enter held for 1.5 s: the table closes and no game starts"
xdotool key h
shot "$main"
expect_shot "H did not show the high-score table" shows_table
xdotool keydown Return
sleep 1.5  # the X server repeats Return about 20 times meanwhile
xdotool keyup Return
no_table() { ! shows_table; }
shot "$main"
expect_shot "the held Enter did not close the table" no_table
for _ in 1 2 3 4 5; do
  shows_message start && fail "a repeat of Enter started a game"
  shows_menu || fail "not on the menu after the table"
  sleep 0.2
  shot "$main"
done

begin_case "Q held from the game into the name box types nothing there"
start_level
score=$(region_sum 242 319 66 22)
hold Down 0.2
scored() { [[ $(region_sum 242 319 66 22) != "$score" ]]; }
shot "$main"
expect_shot "the ball took no brick" scored
xdotool keydown q
shot "$main"
expect_shot "no high-score table after Q" shows_table
sleep 1.5  # the X server repeats Q, and types q, about 20 times meanwhile
xdotool keyup q
xdotool type --delay 80 "ab"
xdotool key Return  # names the entry
xdotool key Return  # closes the table
shot "$main"
expect_shot "Enter did not close the high-score table" shows_menu
entry=$(hiscore_entry "$dir/HiScores.DAT" 7)
echo "entry 7: $entry"
[[ $entry == "ab 1 3" ]] || fail "entry 7 is '$entry', not 'ab' with its 3 points"

begin_case "Q at 'Press Down to start' ends the game"
start_level
hold q 0.2
expect_game_over_to_menu

begin_case "Q while paused ends the game"
start_level
hold Down 0.2
shot "$main"
expect_shot "Down did not start the level" shows_message none
hold Up 0.2
shot "$main"
expect_shot "Up did not pause" shows_message paused
hold q 0.2
expect_game_over_to_menu

begin_case "Esc at the start wait does nothing"
start_level
hold Escape 0.2
sleep 1
shot "$main"
shows_message start || fail "Esc changed the wait"
kill -0 "$APP_PID" || fail "Esc ended the program during a game"
hold q 0.2
expect_game_over_to_menu

begin_case "Esc and Enter close the About box"
about_x=$(((640 - 320) / 2))
about_y=$(((480 - 201) / 2))
for key in Escape Return; do
  xdotool mousemove --window "$main" 580 462 click 1
  shot "$main"
  expect_pixel $((about_x + 1)) $((about_y + 100)) 808080 "the About box did not open"
  xdotool key "$key"
  shot "$main"
  expect_shot "$key did not close the About box" pixel_is_not $((about_x + 1)) $((about_y + 100)) 808080
  expect_shot "$key on About reached the menu" shows_menu
  kill -0 "$APP_PID" || fail "$key on About ended the program"
done

begin_case "focus lost during a game pauses it; Down continues"
start_level
hold Down 0.2
shot "$main"
expect_shot "Down did not start the level" shows_message none
expect_shot "the ball does not move" moving
xmessage -geometry 200x60+600+520 "another window" >/dev/null 2>&1 &
other_pid=$!
other=$(wait_for_window xmessage) || fail "no other window"
xdotool windowfocus --sync "$other" 2>/dev/null || true
shot "$main"
expect_shot "no 'Game paused' once another window has the keyboard" shows_message paused
expect_shot "the ball still moves while paused" still
bar=$(region_sum 241 346 122 12)
sleep 2.5  # the bonus loses a step a second while a game runs
shot "$main"
[[ $(region_sum 241 346 122 12) == "$bar" ]] || fail "the bonus drained while paused"
focus_game
shows_message paused || fail "the focus coming back continued the game by itself"
hold Down 0.2
shot "$main"
expect_shot "Down did not continue" shows_message none
expect_shot "the ball does not move after Down" moving
kill "$other_pid" 2>/dev/null || true
focus_game
hold q 0.2
expect_game_over_to_menu

xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=
echo PASS
