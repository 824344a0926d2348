#!/usr/bin/env bash
# The real Editor: clicks made on its window while its "Save changes?"
# question is open are thrown away. Load LEV01, paint a cell, Exit; with the
# question open click Save and a cell of the window behind it; Esc answers
# Cancel. LEV01.DAT is unchanged and the cell unpainted; a click made after
# the question has gone paints as ever.
source "$(dirname "$0")/lib.sh"
start_x 1024x768x24
dir=$(make_folder nolevels)
mkdir -p "$dir/Levels"
python3 - "$dir/Levels" <<'PY'
import struct, sys
cells = [0] * 80
cells[8 * 8 + 3] = 15
open(f'{sys.argv[1]}/LEV01.DAT', 'wb').write(bytes(cells) + struct.pack('<hhh', 104, 50, 1))
PY
cp "$dir/Levels/LEV01.DAT" "$WORK/before.dat"
cd "$dir"
SDL_AUDIODRIVER=dummy ./Editor >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"
shot "$win"
click_at() {
  xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1
  sleep 0.2
}
click_at 560 171            # LEV01.DAT
click_at 341 101            # Load
click_at $((35 + 5)) $((185 + 5))   # paint cell (0, 0) with the white brick
shot "$win"
expect_shot "the painted cell does not show" pixel_is_not $((35 + 16)) $((185 + 8)) 000000
click_at 700 363            # Exit: the question
box=$(wait_for_window "Glinto Level Editor") || fail "no question on Exit: $(cat "$WORK/out.txt")"
for _ in $(seq 100); do viewable "$box" && break; sleep 0.1; done
read -r bx by bw bh < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
# Save, and cell (7, 9): both must lie beside the question, on the window behind it.
cell_x=$((35 + 240)) cell_y=$((185 + 152))
for p in "387 101" "$cell_x $cell_y"; do
  read -r x y <<<"$p"
  ((WIN_X + x < bx || WIN_X + x >= bx + bw || WIN_Y + y < by || WIN_Y + y >= by + bh)) ||
    fail "the question covers $x,$y of the editor; the test needs another place"
done
click_at 387 101            # Save, behind the question
click_at "$cell_x" "$cell_y"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Escape          # Cancel
for _ in $(seq 100); do viewable "$box" || break; sleep 0.1; done
viewable "$box" && fail "Esc did not answer the question"
sleep 1
kill -0 "$APP_PID" || fail "Cancel ended the editor"
cmp -s "$WORK/before.dat" Levels/LEV01.DAT || fail "a click on Save behind the question saved LEV01.DAT"
shot "$win"
[[ $(pixel "$cell_x" "$cell_y") == 000000 ]] || fail "a click behind the question painted a cell"
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"
# The window takes clicks again once the question has gone.
click_at "$cell_x" "$cell_y"
shot "$win"
expect_shot "a click after the question did not paint" pixel_is_not "$cell_x" "$cell_y" 000000
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "SIGTERM did not end the editor"
APP_PID=
cmp -s "$WORK/before.dat" Levels/LEV01.DAT || fail "LEV01.DAT changed"
echo PASS
