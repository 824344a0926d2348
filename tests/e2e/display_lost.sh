#!/usr/bin/env bash
# The X server killed under the programs: each ends with status 1, never a
# signal, after one line naming the display, and the game keeps the
# recording of the game in progress as its close box does.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

# Three games, two menus and two replays: a crash shows in some runs only.
RUNS=${E2E_DISPLAY_LOST_RUNS:-3}
OTHER_RUNS=${E2E_DISPLAY_LOST_OTHER_RUNS:-2}

# Kills the X server with SIGKILL and checks how the program ended.
lose_display() {
  local what=$1
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  wait_exit "$APP_PID" 60 || fail "$what: the program did not end after the display was lost"
  APP_PID=
  echo "$what: status $WAIT_STATUS: $(cat "$WORK/err.txt")"
  ((WAIT_STATUS < 128)) || fail "$what: ended by signal $((WAIT_STATUS - 128))"
  [[ $WAIT_STATUS -eq 1 ]] || fail "$what: status $WAIT_STATUS, expected 1"
  grep -q "^${2:-Glinto}: lost the display \"$DISPLAY\"" "$WORK/err.txt" || fail "$what: no line naming the display"
  [[ $(grep -c . "$WORK/err.txt") -eq 1 ]] || fail "$what: not one line on stderr"
}

recordings() { { find Replays -name '*.glr' 2>/dev/null || true; } | sort; }
checker=$E2E_BIN/../tools/checker/glinto_check

start_game() {
  SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>"$WORK/err.txt" &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
  shot "$main"
  expect_shot "no menu at start-up" shows_menu
}

for run in $(seq "$RUNS"); do
  begin_case "display lost during a game, run $run"
  start_x
  before=$(recordings | wc -l)
  start_game
  xdotool key Return
  wait_level_start "$main"
  xdotool key Down
  hold Left 0.5
  lose_display "during a game ($run)"
  after=$(recordings | wc -l)
  ((after == before + 1)) || fail "no recording was kept ($before before, $after after)"
  newest=$(recordings | tail -n 1)
  if [[ -x $checker ]]; then
    "$checker" --verify-replay "$newest" >"$WORK/verify.txt" 2>&1 || fail "the kept recording does not verify: $(cat "$WORK/verify.txt")"
  fi
done

for run in $(seq "$OTHER_RUNS"); do
  begin_case "display lost on the menu, run $run"
  start_x
  start_game
  lose_display "on the menu ($run)"
done

for run in $(seq "$OTHER_RUNS"); do
  begin_case "display lost during a replay, run $run"
  start_x
  rec=$(recordings | tail -n 1)
  [[ -n $rec ]] || fail "no recording to watch"
  SDL_AUDIODRIVER=dummy ./Glinto --replay "$rec" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  APP_PID=$!
  main=$(wait_main_window 640x480) || fail "no replay window"
  sleep 1
  lose_display "during a replay ($run)"
done
begin_case "display lost under the editor"
start_x
SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP_PID=$!
wait_main_window 733x387 >/dev/null || fail "no editor window"
levels=$(cat Levels/*.DAT | md5sum)
sleep 0.5
lose_display "the editor" Editor
[[ $(cat Levels/*.DAT | md5sum) == "$levels" ]] || fail "the editor changed the levels"
echo PASS
