#!/usr/bin/env bash
# A whole game with the real program and files: play with held keys until a
# brick is removed, quit with Q, name the score in the high-score window, and
# find it again in HiScores.DAT and in a second run.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"

start_game_program() {
  SDL_AUDIODRIVER=dummy ./Glinto >>"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
  shot "$main"
  expect_shot "no menu" shows_menu
}

begin_case "a game to a named high score"
start_game_program
xdotool key Return
wait_level_start "$main"
hold Down 0.2
shot "$main"
expect_shot "no score shown" colour_above 5 242 319 66 22 ffff00
play_until_scored "$main"

hold q 0.2
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type --delay 80 "AB"
xdotool key Return  # names the entry
xdotool key Return  # closes the table
shot "$main"
expect_shot "the second Enter did not close the high-score table" shows_menu

# Normal speed is the third group, entries 7 to 9.
read -r name level score <<<"$(hiscore_entry "$dir/HiScores.DAT" 7)"
echo "entry 7: $name $level $score"
[[ $name == AB && $level == 1 && $score -gt 0 ]] || fail "HiScores.DAT does not hold the entry: $name $level $score"

xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=

begin_case "a second run shows the entry"
start_game_program
xdotool key h
shot "$main"
# The name of entry 7 is drawn in white around x 209 + 38, y 50 + 209.
expect_shot "the second run does not show the name" colour_above 10 211 259 71 15 ffffff
xdotool key Return
shot "$main"
expect_shot "Enter did not close the high-score table" shows_menu
xdotool key Escape
wait_exit "$APP_PID" || fail "the second run did not end"
APP_PID=
echo PASS
