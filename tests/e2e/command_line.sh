#!/usr/bin/env bash
# The game's command line: --help, --version and mistakes before any window;
# --windowed and --scale answer for the start-up question and the size;
# --practice plays one level file and ends with that game.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

for program in Glinto Editor; do
  ./$program --help >"$WORK/help.txt" 2>&1 || fail "$program --help failed"
  grep -q -- "--version" "$WORK/help.txt" || fail "$program --help names no options"
  grep -q "$dir" "$WORK/help.txt" || fail "$program --help does not say where the files are"
  ./$program --version >"$WORK/version.txt" || fail "$program --version failed"
  grep -qE "^$program [0-9]+\.[0-9]+\.[0-9]+$" "$WORK/version.txt" || fail "$program --version: $(cat "$WORK/version.txt")"
  set +e
  ./$program --no-such-option >"$WORK/out.txt" 2>"$WORK/err.txt"
  status=$?
  set -e
  [[ $status -eq 2 ]] || fail "$program: a wrong option ended with $status, not 2"
  [[ ! -s $WORK/out.txt ]] || fail "$program: a wrong option printed on stdout"
  [[ $(head -n1 "$WORK/err.txt") == "$program: unknown option '--no-such-option'" ]] || fail "$program: $(head -n1 "$WORK/err.txt")"
  grep -q "^Usage: $program" "$WORK/err.txt" || fail "$program: no usage after a wrong option"
done
grep -q -- "--practice FILE" "$WORK/help.txt" && fail "the editor offers --practice"
[[ $(./Glinto --help) == *"--practice FILE"* ]] || fail "--practice is not in the game's --help"
# Each option --help names is in the program's manual page, as the build
# wrote it.
man_dir=$E2E_BIN/../desktop/configured
for pair in "Glinto glinto.6" "Editor glinto-editor.6"; do
  read -r program page <<<"$pair"
  for opt in $(./$program --help | grep -oE -- '--[a-z]+' | sort -u); do
    grep -qF -- "\\-\\-${opt#--}" "$man_dir/$page" || fail "$page does not describe $opt"
  done
done

# -h is --help; the help's lines fit 80 columns.
for program in Glinto Editor; do
  cmp -s <(./$program -h) <(./$program --help) || fail "$program -h is not --help"
  [[ $(./$program --help) == *"-h, --help"* ]] || fail "$program --help does not list -h"
  awk -v p="$program" 'length($0) > 79 { print p ": too wide: " $0; bad = 1 } END { exit bad }' <(./$program --help) ||
    fail "$program --help has lines wider than 79 columns"
done
# The pad's buttons, as the README's table names them, are in the game's
# --help and in its manual page.
readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
buttons=$(awk -F'|' '/^\| Pad \|/ { on = 1; next } on && /^\|---/ { next } on && /^\|/ { gsub(/^ +| +$/, "", $2); print $2; next } on { exit }' "$readme")
[[ $(wc -l <<<"$buttons") -ge 8 ]] || fail "the README's pad table was not found: $buttons"
while read -r button; do
  [[ $(./Glinto --help) == *"  $button "* ]] || fail "--help does not name the pad's $button"
  # A row of the table begins with the button, alone on its line when the
  # cell is a text block.
  sed -n '/^\.TS/,/^\.TE/p' "$man_dir/glinto.6" | awk -F'|' -v b="$button" '$1 == b { found = 1 } END { exit !found }' ||
    fail "glinto.6 has no row for the pad's $button"
done <<<"$buttons"

# --data naming what is no readable folder: a usage error, one line on
# stderr and status 2, before any window (there is no X server yet: a window
# tried would end with status 1).
touch "$WORK/a-file"
for program in Glinto Editor; do
  for bad in "$WORK/no-such-folder" "$WORK/a-file"; do
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY ./$program --data "$bad" >"$WORK/out.txt" 2>"$WORK/err.txt"
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "$program --data $bad ended with $status, not 2: $(cat "$WORK/err.txt")"
    [[ $(wc -l <"$WORK/err.txt") -eq 1 ]] || fail "$program --data $bad: not one line: $(cat "$WORK/err.txt")"
    grep -qF "$program: --data: cannot read the folder '$bad'" "$WORK/err.txt" ||
      fail "$program --data $bad: $(cat "$WORK/err.txt")"
  done
done
# Lines on stderr begin with the name the program was started as.
ln -s Glinto glinto
set +e
env -u DISPLAY -u WAYLAND_DISPLAY ./glinto --data "$WORK/no-such-folder" 2>"$WORK/err.txt"
set -e
grep -q "^glinto: --data" "$WORK/err.txt" || fail "started as glinto, it says: $(cat "$WORK/err.txt")"
[[ $(./glinto --version) == "glinto "* ]] || fail "started as glinto, --version says: $(./glinto --version)"
rm glinto

start_x 1600x1100x24

begin_case "--scale larger than the screen"
# A --scale whose window would not fit the screen: the largest that fits,
# and one line that says so.
for run in "Glinto 1280x960 2 --windowed --scale 3" "Editor 1466x774 2 --scale 16"; do
  read -r program size fits rest <<<"$run"
  read -ra args <<<"$rest"
  SDL_AUDIODRIVER=dummy ./$program "${args[@]}" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  APP_PID=$!
  wait_main_window "$size" >/dev/null || fail "$program ${args[*]} on 1600 x 1100: no $size window: $(cat "$WORK/err.txt")"
  kill -TERM "$APP_PID"
  wait_exit "$APP_PID" 30 || fail "$program did not end on SIGTERM"
  APP_PID=
  [[ $(grep -c -- "--scale" "$WORK/err.txt") -eq 1 ]] || fail "$program ${args[*]}: $(cat "$WORK/err.txt")"
  grep -qE -- "^$program: --scale [0-9]+ .*larger than the screen.*: using --scale $fits$" "$WORK/err.txt" ||
    fail "$program ${args[*]}: $(cat "$WORK/err.txt")"
done

begin_case "--practice with files that are not levels"
# Files that are not levels: one line on stderr, status 1, no window.
head -c 40 Levels/LEV01.DAT >"$WORK/short.dat"
for bad in "$WORK/short.dat" "$WORK/missing.dat" "$WORK"; do
  set +e
  SDL_AUDIODRIVER=dummy timeout 20 ./Glinto --practice "$bad" >"$WORK/out.txt" 2>"$WORK/err.txt"
  status=$?
  set -e
  [[ $status -eq 1 ]] || fail "--practice $bad ended with $status, not 1"
  [[ $(wc -l <"$WORK/err.txt") -eq 1 ]] || fail "--practice $bad: $(cat "$WORK/err.txt")"
  grep -q "^Glinto: $bad" "$WORK/err.txt" || fail "--practice $bad: $(cat "$WORK/err.txt")"
done
[[ -z $(windows | while read -r w; do window_size "$w"; done | grep -E '^(640x480|1280x960)$') ]] ||
  fail "a window was shown for a file that is not a level"

begin_case "--windowed --scale 1"
# --windowed --scale 1: no question, a window of the picture's own size on a
# screen where the default would double it.
SDL_AUDIODRIVER=dummy ./Glinto --windowed --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no 640 x 480 window with --windowed --scale 1"
shot "$main"
expect_shot "no menu" shows_menu
xdotool key Escape
wait_exit "$APP_PID" 30 || fail "Esc did not end the program"
APP_PID=

begin_case "--practice with a level"
# --practice: a level of one white brick straight above the ball.
python3 - "$WORK/practice level.dat" <<'PY'
import struct, sys
cells = [0] * 80
cells[8 * 2 + 3] = 1
open(sys.argv[1], 'wb').write(bytes(cells) + struct.pack('<hhh', 108, 120, 0))
PY
SDL_AUDIODRIVER=dummy ./Glinto --practice "$WORK/practice level.dat" --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no window for --practice (a question was asked?)"
# The level waits for Down with the brick drawn.
brick_drawn() { colour_below 100 288 153 32 16 000000; }
shot "$main"
expect_shot "the practice level's brick is not drawn" brick_drawn
expect_shot "the practice level does not wait for Down" shows_message start
hold Down 0.3
# The ball goes up and takes the brick; the bonus is counted.
shot "$main"
expect_shot "the practice level was not cleared" shows_message bonus
kill -0 "$APP_PID" || fail "the game ended when the practice level was cleared"
# The same level starts again and waits for Down; Q there ends the game,
# and with it the program.
expect_shot "the practice level did not start again" brick_drawn
expect_shot "the practice level did not wait again" shows_message start
hold q 0.3
wait_exit "$APP_PID" 30 || fail "Q did not end the program after a practice game"
APP_PID=
echo "PASS"
