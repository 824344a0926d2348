#!/usr/bin/env bash
# Play from the editor on a screen with room beside it: the game's window
# opens beside the editor's, covering none of it, and its title names the
# level's number in the set and its title.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"
mkdir -p Sets/mine
cp Levels/LEV01.DAT Levels/LEV02.DAT Levels/LEV03.DAT Sets/mine/
printf 'Title=My Own\nLevel03=The moat\n' >Sets/mine/set.txt
# Wide enough for the game beside the editor, which opens in the middle.
start_x 2048x1000x24

SDL_AUDIODRIVER=dummy ./Editor --scale 1 --set mine >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"
wait_for() {  # a condition, with a generous limit
  local what=$1
  shift
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
title_is() { [[ $(xdotool getwindowname "$1") == "$2" ]]; }
# x y w h of a window, from xdotool.
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^[XYWH]/ {v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

begin_case "Play beside the editor"
xdotool key ctrl+End
wait_for "LEV03.DAT is not selected: $(xdotool getwindowname "$win")" \
  title_is "$win" "Glinto Level Editor 1.0 - mine - LEV03.DAT"
xdotool key ctrl+p
game=$(wait_main_window 640x480) || fail "Play started no game window"
wait_for "the game's title does not name the level: $(xdotool getwindowname "$game")" \
  title_is "$game" "Glinto - 03: The moat"
read -r ex ey ew eh < <(geometry "$win")
read -r gx gy gw gh < <(geometry "$game")
echo "editor at $ex,$ey ${ew}x$eh; game at $gx,$gy ${gw}x$gh"
((gx >= ex + ew || gx + gw <= ex || gy >= ey + eh || gy + gh <= ey)) || fail "the game's window covers the editor's"
((gx >= 0 && gy >= 0 && gx + gw <= 2048 && gy + gh <= 1000)) || fail "the game's window leaves the screen"
shot "$game"
cp "$WORK/shot.png" /tmp/glinto-play-beside.png 2>/dev/null || true

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Escape
wait_exit "$APP_PID" 30 || fail "Esc did not end the editor"
APP_PID=
echo PASS
