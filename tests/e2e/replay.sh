#!/usr/bin/env bash
# A short game in the real window is recorded: its recording is found in
# Replays/, glinto_check --verify-replay proves the score the game showed,
# --replay plays it in the window to its end by itself, and a copy cut short
# is refused.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"
checker=$E2E_BIN/../tools/checker/glinto_check

begin_case "a short game: start, a brick cleared, Q"
SDL_AUDIODRIVER=dummy ./Glinto >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
shot "$main"
expect_shot "no menu" shows_menu
xdotool key Return
wait_level_start "$main"
hold Down 0.2
shot "$main"
play_until_scored "$main"
hold q 0.2
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type --delay 80 "RP"
xdotool key Return
# The name is saved and the table stays open: the game is linked to its
# entry at once, and W watches it.
linked=
for _ in $(seq 300); do
  linked=$(grep -m1 '\.glr$' HiScores.replays 2>/dev/null || true)
  [[ -n $linked ]] && break
  sleep 0.1
done
[[ -n $linked && -f Replays/$linked ]] || fail "the new entry's recording is not linked while the table is open"
shot "$main"
expect_shot "the table closed after the name" shows_table
# The table is back when its Watch button is: the game watched shows white
# too (its messages, its own high-score form), but never that button.
watch_button() { colour_above 900 366 417 90 15 808080; }
expect_shot "no Watch button after the name" watch_button
xdotool key w
shot "$main"
expect_shot "W right after the game does not show it" colour_above 5 242 319 66 22 ffff00
E2E_PATIENCE=150 expect_shot "the table is not back after the game watched" watch_button
xdotool key Return
shot "$main"
expect_shot "the table did not close" shows_menu
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=
read -r name level score <<<"$(hiscore_entry "$dir/HiScores.DAT" 7)"
[[ $name == RP && $score -gt 0 ]] || fail "the game did not keep its score: $name $level $score"

begin_case "its recording proves the score the game showed"
mapfile -t found < <(ls "$dir/Replays/"*.glr 2>/dev/null)
((${#found[@]} == 1)) || fail "Replays/ holds ${#found[@]} recordings, not 1"
rec=${found[0]}
[[ $(cat "$dir"/HiScores.replays) == *"$(basename "$rec")"* ]] || fail "entry 7 is not linked to its recording"
line=$("$checker" --verify-replay "$rec" 2>>"$WORK/err.txt") || fail "--verify-replay ended with $?"
echo "verified: $line"
[[ $line =~ ^score\ $score,\ level\ $level,\ [0-9]+\ ticks$ ]] || fail "--verify-replay says '$line', the game showed $score"

begin_case "--replay plays it in the window and ends by itself"
SDL_AUDIODRIVER=dummy ./Glinto --replay "$rec" >"$WORK/replay.txt" 2>>"$WORK/out.txt" &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no window for the replay"
plays_game() { ! shows_menu; }
shot "$main"
expect_shot "the replay does not show the game" plays_game
cp "$WORK/shot.png" /tmp/glinto-replay-shot.png 2>/dev/null || true
wait_exit "$APP_PID" 150 || fail "the replay did not end by itself"
APP_PID=
((WAIT_STATUS == 0)) || fail "--replay ended with status $WAIT_STATUS"
[[ $(cat "$WORK/replay.txt") == "$line" ]] || fail "--replay printed '$(cat "$WORK/replay.txt")', not '$line'"

begin_case "--replay ended by SIGTERM says it was stopped"
SDL_AUDIODRIVER=dummy ./Glinto --replay "$rec" >"$WORK/replay.txt" 2>>"$WORK/out.txt" &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no window for the replay"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 60 || fail "SIGTERM did not end the replay"
APP_PID=
[[ $(cat "$WORK/replay.txt") =~ ^stopped\ at\ score\ [0-9]+,\ level\ [0-9]+,\ [0-9]+\ ticks$ ]] ||
  fail "--replay stopped by SIGTERM printed '$(cat "$WORK/replay.txt")'"

begin_case "the high-score window watches the game behind entry 7"
SDL_AUDIODRIVER=dummy ./Glinto >>"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
shot "$main"
expect_shot "no menu" shows_menu
xdotool key h
shot "$main"
expect_shot "no high-score table" shows_table
xdotool key w
shot "$main"
expect_shot "W does not show the game behind entry 7" colour_above 5 242 319 66 22 ffff00
E2E_PATIENCE=150 expect_shot "the table is not back after the game watched" watch_button
xdotool key Return
shot "$main"
expect_shot "Enter did not close the table" shows_menu
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=

begin_case "--verify-replay names the levels that differ from the set's files now"
cp "$dir/Levels/LEV01.DAT" "$WORK/LEV01.saved"
printf '\x01' | dd of="$dir/Levels/LEV01.DAT" bs=1 seek=0 conv=notrunc status=none
printf '\x00' | dd of="$dir/Levels/LEV01.DAT" bs=1 seek=1 conv=notrunc status=none
cmp -s "$dir/Levels/LEV01.DAT" "$WORK/LEV01.saved" && printf '\x05' | dd of="$dir/Levels/LEV01.DAT" bs=1 seek=0 conv=notrunc status=none
again=$("$checker" --data "$dir" --verify-replay "$rec" 2>"$WORK/err.txt") || fail "--verify-replay ended with $? after an edit"
[[ $again == "$line" ]] || fail "the edited set changed the verdict: '$again', not '$line'"
grep -q "differ from the set's files now (level 1)" "$WORK/err.txt" || fail "no line names level 1: $(cat "$WORK/err.txt")"
cp "$WORK/LEV01.saved" "$dir/Levels/LEV01.DAT"
"$checker" --data "$dir" --verify-replay "$rec" >/dev/null 2>"$WORK/err.txt" || fail "--verify-replay ended with $?"
[[ ! -s $WORK/err.txt ]] || fail "the set as recorded is said to differ: $(cat "$WORK/err.txt")"

begin_case "a copy cut short is refused"
head -c -30 "$rec" >"$WORK/cut.glr"
status=0
"$checker" --verify-replay "$WORK/cut.glr" >/dev/null 2>"$WORK/err.txt" || status=$?
((status == 1)) || fail "a cut recording gave status $status, not 1"
grep -q 'cut short' "$WORK/err.txt" || fail "the refusal does not say why: $(cat "$WORK/err.txt")"
echo PASS
