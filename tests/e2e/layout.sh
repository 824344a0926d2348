#!/usr/bin/env bash
# Letter commands follow what the keys type. Under a French (AZERTY) layout
# the key labelled A (where a US keyboard has Q) must not quit a game, the key
# labelled Q must, and M (right of L there) must mute the theme.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"

# Loudness of 16-bit stereo samples between two byte offsets of a recording.
rms() {
  python3 - "$1" "$2" "$3" <<'PY'
import array, math, sys
data = open(sys.argv[1], 'rb').read()
a0, a1 = (int(v) // 4 * 4 for v in sys.argv[2:4])
a = array.array('h', data[a0:a1])
print(int(math.sqrt(sum(x * x for x in a) / max(1, len(a)))) if a else 0)
PY
}
size() { stat -c %s "$1"; }

start_recording() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" SDL_DISKAUDIODELAY=0 ./Glinto >>"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
}

in_game() { [[ $(pixel 150 474) != 404040 ]]; }  # the command bar is hidden

leave() {  # closes the high-score table, then the program
  close_table "$main"
  xdotool key Escape
  wait_exit "$APP_PID" 10 || fail "the game did not end ($1)"
  APP_PID=
}

setxkbmap -display "$DISPLAY" fr || fail "cannot set a French layout"
start_recording "$WORK/fr.raw"
sleep 4  # the start-up sound is over; the theme plays
a=$(size "$WORK/fr.raw")
sleep 1.5
b=$(size "$WORK/fr.raw")
xdotool key m
sleep 1
c=$(size "$WORK/fr.raw")
sleep 1.5
d=$(size "$WORK/fr.raw")
before=$(rms "$WORK/fr.raw" "$a" "$b")
after=$(rms "$WORK/fr.raw" "$c" "$d")
echo "theme RMS before M: $before, after: $after"
[[ $before -gt 100 ]] || fail "the theme is silent before M ($before)"
[[ $after -lt $((before / 10)) ]] || fail "M by its label did not mute the theme ($after)"

begin_case "letters by their label on a French layout"
xdotool key Return
wait_level_start "$main"
hold Down 0.2
shot "$main"
expect_shot "Down did not start the level" shows_message none
hold a 0.3   # the key at the US place of Q
sleep 1
shot "$main"
in_game || fail "the key labelled A ended the game"
hold q 0.3   # the key labelled Q, at the US place of A
shot "$main"
expect_shot "the key labelled Q did not end the game" shows_table
leave French

# The server is our own, but leave it as it was found.
setxkbmap -display "$DISPLAY" us || fail "cannot set the US layout back"
echo PASS
