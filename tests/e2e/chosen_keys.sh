#!/usr/bin/env bash
# Keys of the player's choice in the real game: Settings.txt gives steering
# to A and D. D held moves the ball right, A left; the arrow keys they
# replaced no longer steer. --help names the keys in force, and a key that
# cannot be given is said on stderr.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"
printf 'key-left=a\nkey-right=D\nkey-pause=M\n' >Settings.txt

begin_case "--help names the chosen keys"
./Glinto --help >"$WORK/help.txt" 2>"$WORK/err.txt" || fail "--help failed"
tr '\n' ' ' <"$WORK/help.txt" | grep -q 'During a game: A/D steer, Down starts a level' ||
  fail "--help does not name A/D: $(cat "$WORK/help.txt")"
grep -q 'line 3 gives M to pause, but M keeps its own meaning' "$WORK/err.txt" ||
  fail "the reserved M was not reported: $(cat "$WORK/err.txt")"

# An empty level; the ball starts in the middle, going up.
python3 - "$WORK/empty.dat" <<'PY'
import struct, sys
open(sys.argv[1], 'wb').write(bytes(80) + struct.pack('<hhh', 120, 70, 0))
PY
SDL_AUDIODRIVER=dummy ./Glinto --practice "$WORK/empty.dat" --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no game window"
wait_level_start "$main"
[[ $(grep -c 'keeps its own meaning' "$WORK/out.txt") == 1 ]] || fail "the reserved key was not said once on stderr"

# The left edge of the ball in the playfield of a fresh shot (it is the only
# thing drawn there).
ball_x() {
  shot "$main"
  convert "$WORK/shot.png" -crop "256x160+$((WIN_X + 192))+$((WIN_Y + 121))" +repage \
    -fill white +opaque black -format '%@' info: | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/'
}

xdotool windowfocus --sync "$main" 2>/dev/null || true
hold Down 0.3
begin_case "the arrow keys no longer steer"
x0=$(ball_x)
hold Right 0.6
x1=$(ball_x)
((x1 == x0)) || fail "Right moved the ball from $x0 to $x1"
begin_case "D steers right"
hold d 0.4
x2=$(ball_x)
((x2 >= x1 + 20)) || fail "D moved the ball only from $x1 to $x2"
begin_case "A steers left"
hold a 0.4
x3=$(ball_x)
((x3 <= x2 - 20)) || fail "A moved the ball only from $x2 to $x3"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "SIGTERM did not end the game"
APP_PID=
echo PASS
