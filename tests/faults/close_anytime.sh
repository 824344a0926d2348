#!/usr/bin/env bash
# The real game closed at every kind of moment. Without a window manager
# xdotool cannot press the close box, so the test sends SIGTERM, which the
# host turns into the same quit request as the close box and the desktop's
# quit. Each time the program must end through its own shutdown (exit status
# 0, not death by the signal), with HiScores.DAT as it was (but for an entry
# being named, which is kept with the name as far as it was typed); the time
# it took is printed.
source "$(dirname "$0")/../e2e/lib.sh"
start_x

# Levels: the ball at 120, 74 flies up. "row": a row of white bricks and a
# gem out of reach (points, and the level goes on); "one": a single brick,
# cleared at once, so the bonus is counted.
make_levels() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
folder, kind = sys.argv[1], sys.argv[2]
cells = [0] * 80
if kind == 'row':
    for c in range(8): cells[8 * 3 + c] = 1
    cells[8 * 9] = 15
else:
    cells[8 * 3 + 3] = 1
for n in (1, 2):
    open('%s/Levels/LEV%02d.DAT' % (folder, n), 'wb').write(bytes(cells) + struct.pack('<hhh', 120, 74, -1))
PY
}

# A table with one Normal entry, so a score of 3 would enter it.
make_table() {
  python3 - "$1" <<'PY'
import struct, sys
out = b''
for n in range(1, 13):
    name = b'NOR' if n == 7 else b''
    out += struct.pack('<H', len(name)) + name + struct.pack('<hi', 7 if n == 7 else 0, 900 if n == 7 else 0)
open(sys.argv[1], 'wb').write(out)
PY
}

start_game() {
  dir=$(make_folder)
  make_levels "$dir" "$1"
  make_table "$dir/HiScores.DAT"
  cp "$dir/HiScores.DAT" "$WORK/table-before"
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec ./Glinto >"$WORK/err.txt" 2>&1) &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
  shot "$main"
  expect_shot "no menu" shows_menu
}

# From the menu to a running level.
play_level() {
  xdotool key Return
  wait_level_start "$main"
  hold Down 0.2
  shot "$main"
  expect_shot "Down did not start the level" shows_message none
}

# The table holds an entry named $1 (as typed so far) besides the old one.
table_has_entry() {
  python3 - "$dir/HiScores.DAT" "$1" <<'PY'
import struct, sys
data, want, names, at = open(sys.argv[1], 'rb').read(), sys.argv[2].encode(), [], 0
while at + 2 <= len(data):
    (n,) = struct.unpack_from('<H', data, at)
    names.append(data[at + 2:at + 2 + n])
    at += 2 + n + 6
sys.exit(0 if b'NOR' in names and any(x.upper() == want.upper() for x in names) else 1)
PY
}

# Sends the quit and checks how the program ended. With a name, the table
# must hold a new entry of that name; without, it must be as it was.
close_now() {
  local named=${1:-}
  local t0 t1 status
  kill -0 "$APP_PID" 2>/dev/null || fail "the game had already ended"
  t0=$(date +%s%N)
  kill -TERM "$APP_PID"
  # A generous limit: the time taken is printed, not judged.
  for _ in $(seq 3000); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.01
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "still running 30 s after SIGTERM"
  t1=$(date +%s%N)
  status=0
  wait "$APP_PID" || status=$?
  APP_PID=
  local ms=$(((t1 - t0) / 1000000))
  echo "ended in $ms ms, status $status"
  [[ $status -eq 0 ]] || fail "status $status (killed by the signal, not shut down)"
  if [[ -n $named ]]; then
    table_has_entry "$named" || fail "HiScores.DAT does not keep the entry named '$named'"
  else
    cmp -s "$WORK/table-before" "$dir/HiScores.DAT" || fail "HiScores.DAT changed"
  fi
  [[ $(ls "$dir") == *tmp* ]] && fail "a temporary file was left"
  rm -rf "$dir"
}

begin_case "waiting for Down at a level start"
start_game row
xdotool key Return
wait_level_start "$main"
close_now

begin_case "paused"
start_game row
play_level
xdotool keydown Up
shot "$main"
expect_shot "Up did not pause" shows_message paused
close_now
xdotool keyup Up

begin_case "losing a life"
start_game row
play_level
lives=$(region_sum 312 363 33 22)
xdotool keydown r
lives_changed() { [[ $(region_sum 312 363 33 22) != "$lives" ]]; }
shot "$main"
expect_shot "R did not cost a life" lives_changed
close_now
xdotool keyup r

begin_case "bonus tally"
start_game one
xdotool key Return
wait_level_start "$main"
hold Down 0.2  # the brick is cleared at once
shot "$main"
expect_shot "the level was not cleared" shows_message bonus
close_now

begin_case "closing wipe"
start_game row
play_level
hold q 0.1
shot "$main"
expect_shot "Q did not end the game" shows_message over
close_now

begin_case "high-score name entry"
start_game row
play_level
score=$(region_sum 242 319 66 22)
scored() { [[ $(region_sum 242 319 66 22) != "$score" ]]; }
shot "$main"
expect_shot "the ball took no brick" scored
hold q 0.1
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type ab
shot "$main"
expect_shot "the menu is shown, not the high-score table" pixel_is_not 150 474 404040
close_now ab

begin_case "the practice level chooser"
start_game row
xdotool key p
shot "$main"
expect_shot "P did not open the chooser" pixel_is_not 150 474 404040
close_now

echo "PASS"
