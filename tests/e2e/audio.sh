#!/usr/bin/env bash
# What the game plays is recorded by SDL's disk audio driver: the theme on
# the menu, and the effects of a short game with the theme muted.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"

record() {  # record FILE: starts the game recording into FILE
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" SDL_DISKAUDIODELAY=0 ./Glinto >>"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
}

# Loudness of the samples after the first `skip` seconds, as 16-bit stereo.
rms() {
  python3 - "$1" "$2" <<'PY'
import array, math, sys
data = open(sys.argv[1], 'rb').read()
skip = int(float(sys.argv[2]) * 44100 * 4)
a = array.array('h', data[skip - skip % 4:])
print(int(math.sqrt(sum(x * x for x in a) / max(1, len(a)))) if a else 0)
PY
}

begin_case "the theme on the menu"
record "$WORK/menu.raw"
sleep 6
xdotool key Escape
wait_exit "$APP_PID" || fail "the first run did not end"
APP_PID=
theme=$(rms "$WORK/menu.raw" 2)
echo "theme RMS after the start-up sound: $theme"
[[ $theme -gt 100 ]] || fail "the theme is silent ($theme)"

begin_case "the effects of a game"
record "$WORK/game.raw"
xdotool key m  # the theme muted, the effects alone
xdotool key Return
wait_level_start "$main"
hold Down 0.2
hold Left 2
hold Right 2
xdotool key Escape  # ignored during a game
hold q 0.2
sleep 3
kill -TERM "$APP_PID"
wait_exit "$APP_PID" || fail "the game did not end on SIGTERM"
APP_PID=
effects=$(rms "$WORK/game.raw" 2)
echo "effects RMS with the theme muted: $effects"
[[ $effects -gt 100 ]] || fail "the effects are silent ($effects)"
grep -i "silent" "$WORK/out.txt" && fail "the game said it plays silently"
echo PASS
