#!/usr/bin/env bash
# How the programs end: without a display at once with one line, and by
# SIGINT, SIGTERM or SIGHUP (a closed terminal) at any moment (a message box
# open included) through the normal shutdown, leaving no window behind: the
# game with status 0 and its recording kept, the editor with status 1, its
# unsaved work not written.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to a generous limit for PID to end; sets STATUS to its exit status.
wait_status() {
  local pid=$1
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      STATUS=0
      wait "$pid" || STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# ---- no display ------------------------------------------------------------------
begin_case "without a display"
for program in Glinto Editor; do
  t0=$(ms)
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "./$program" \
    >"$WORK/out.txt" 2>"$WORK/err.txt" &
  pid=$!
  wait_status "$pid" || { kill -9 "$pid"; fail "$program without a display keeps running"; }
  echo "$program without a display: status $STATUS after $(($(ms) - t0)) ms: $(cat "$WORK/err.txt")"
  [[ $STATUS -ne 0 ]] || fail "$program without a display ends with status 0"
  [[ $(wc -l <"$WORK/err.txt") -eq 1 ]] || fail "$program without a display: not one line: $(cat "$WORK/err.txt")"
  grep -q "^$program: .*DISPLAY" "$WORK/err.txt" || fail "$program: the line does not say what to check"
done

start_x

# The program ended with status $3 (0 unless given), and none of its windows
# (a message box run by a child process included) is left on the screen.
expect_clean_end() {
  local what=$1 t0=$2 want=${3:-0}
  wait_status "$APP_PID" || fail "$what: the program did not end"
  echo "$what: status $STATUS after $(($(ms) - t0)) ms"
  APP_PID=
  [[ $STATUS -eq $want ]] || fail "$what: status $STATUS, not $want"
  sleep 0.3
  [[ -z $(xwininfo -root -tree | awk '/^     0x/ && /"Glinto"|"Editor"/') ]] || fail "$what: a window stayed"
}

# ---- SIGTERM while the display-mode question is open ---------------------------------
begin_case "SIGTERM with the display-mode question open"
SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
wait_for_window Glinto >/dev/null || fail "no display-mode question"
sleep 0.5
t0=$(ms)
kill -TERM "$APP_PID"
expect_clean_end "SIGTERM with the display-mode question open" "$t0"

# ---- SIGINT while the About box's link says it failed ------------------------------------
begin_case "SIGINT with the About box's failed link open"
# A desktop where nothing opens links.
mkdir -p "$WORK/opener"
printf '#!/bin/sh\necho "xdg-open: no method available for opening %s" >&2\nexit 3\n' '$1' >"$WORK/opener/xdg-open"
chmod +x "$WORK/opener/xdg-open"
PATH="$WORK/opener:$PATH" SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
scores=$(md5sum HiScores.DAT 2>/dev/null || true)
shot "$main"
expect_shot "no menu" shows_menu
xdotool mousemove --window "$main" 580 462 click 1  # About
about_x=$(((640 - 320) / 2))
about_y=$(((480 - 201) / 2))
shot "$main"
expect_pixel $((about_x + 1)) $((about_y + 100)) 808080 "the About box did not open"
xdotool mousemove --window "$main" $((about_x + 96 + 64)) $((about_y + 128 + 6)) click 1  # the licence link
box=""
for _ in $(seq 100); do
  # awk reads to the end: leaving early would break xwininfo's pipe.
  box=$(xwininfo -root -tree | awk '/^     0x/ && /"Glinto": \(\)/ && !box {box = $1} END {print box}')
  [[ -n $box ]] && break
  sleep 0.1
done
[[ -n $box ]] || fail "no box saying the link could not be opened"
sleep 0.5
t0=$(ms)
kill -INT "$APP_PID"
expect_clean_end "SIGINT with the About box's failed link open" "$t0"
[[ $(md5sum HiScores.DAT 2>/dev/null || true) == "$scores" ]] || fail "the high-score file changed"

# ---- SIGTERM and SIGINT while the windows run ----------------------------------------------
begin_case "SIGTERM and SIGINT while the windows run"
SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
shot "$main"
expect_shot "no menu" shows_menu
xdotool key Return  # a game
wait_level_start "$main"
t0=$(ms)
kill -TERM "$APP_PID"
expect_clean_end "SIGTERM during a game" "$t0"

# ---- SIGHUP: a terminal closed under the game -----------------------------------------
begin_case "SIGHUP during a game"
rm -rf Replays
SDL_AUDIODRIVER=dummy ./Glinto >"$WORK/out.txt" 2>&1 &
APP_PID=$!
answer_box Return
main=$(wait_main_window 640x480) || fail "no main window"
xdotool key Return  # a game
wait_level_start "$main"
t0=$(ms)
kill -HUP "$APP_PID"
expect_clean_end "SIGHUP during a game" "$t0"
# As after SIGTERM: the game was recorded when it ended.
compgen -G "Replays/*.glr" >/dev/null || fail "SIGHUP: no recording of the game in Replays/: $(ls -A Replays 2>&1)"

# ---- the editor: status 1 for each quit signal, with unsaved work not written ----------
for sig in INT TERM HUP; do
  begin_case "SIG$sig on the editor"
  before=$(sha256sum Levels/LEV01.DAT)
  SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  editor=$(wait_main_window 733x387) || fail "no editor window"
  xdotool windowfocus --sync "$editor"
  # Unsaved work: LEV01 selected, loaded and a brick painted over the ball.
  xdotool key --window "$editor" ctrl+Home ctrl+l space
  sleep 0.5
  t0=$(ms)
  kill -"$sig" "$APP_PID"
  expect_clean_end "SIG$sig on the editor" "$t0" 1
  [[ $(sha256sum Levels/LEV01.DAT) == "$before" ]] || fail "SIG$sig: the editor wrote its unsaved work"
done
echo PASS
