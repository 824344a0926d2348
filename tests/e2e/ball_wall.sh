#!/usr/bin/env bash
# The real game on a level a level maker can make: a stone beside the right
# wall pushes the ball onto the wall. Held Right must never take the ball
# out of the playfield: every frame shows the whole ball inside it.
source "$(dirname "$0")/lib.sh"
start_x
dir=$(make_folder)
cd "$dir"
# All cells empty but a stone at column 7, row 6; ball start X 238, Y 112, going up.
python3 - "$WORK/wall.dat" <<'PY'
import struct, sys
cells = [0] * 80
cells[55] = 10
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 238, 112, -1))
PY
SDL_AUDIODRIVER=dummy ./Glinto --practice "$WORK/wall.dat" --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no game window: $(cat "$WORK/out.txt")"

# Pixels of the playfield (256 x 160 at 192, 121) that are not black.
lit() {
  convert "$WORK/shot.png" -crop "256x160+$((WIN_X + 192))+$((WIN_Y + 121))" +repage \
    -fill white +opaque black -fill black -opaque black -format '%[fx:round(mean*w*h)]' info:
}
# The level waits for Down with only the stone drawn.
shot "$main"
expect_shot "the stone is not drawn" colour_below 400 416 217 32 16 000000
stone=$(lit)

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool keydown Right
hold Down 0.3
# Right stays held: for four seconds each frame shows the whole 10 x 10 ball
# (it has no black pixel) inside the playfield, beside the stone.
bad=
for _ in $(seq 20); do
  sleep 0.2
  shot "$main"
  ball=$(($(lit) - stone))
  if ((ball < 95)); then bad="only $ball pixels of the ball inside the playfield"; break; fi
done
xdotool keyup Right
kill -0 "$APP_PID" || fail "the game ended: $(cat "$WORK/out.txt")"
[[ -z $bad ]] || fail "$bad: the ball left the playfield ($(cat "$WORK/out.txt"))"
[[ -n ${E2E_KEEP_SHOT:-} ]] && cp "$WORK/shot.png" "$E2E_KEEP_SHOT"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "SIGTERM did not end the game"
APP_PID=
echo PASS
