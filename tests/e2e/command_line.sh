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
# Each option --help names is in the program's manual page.
man_dir=$(cd "$(dirname "$0")/../../desktop" && pwd)
for pair in "Glinto glinto.6.in" "Editor glinto-editor.6.in"; do
  read -r program page <<<"$pair"
  for opt in $(./$program --help | grep -oE -- '--[a-z]+' | sort -u); do
    grep -qF -- "\\-\\-${opt#--}" "$man_dir/$page" || fail "$page does not describe $opt"
  done
done

start_x 1400x1100x24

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

# --windowed --scale 1: no question, a window of the picture's own size on a
# screen where the default would double it.
SDL_AUDIODRIVER=dummy ./Glinto --windowed --scale 1 >"$WORK/out.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no 640 x 480 window with --windowed --scale 1"
for _ in $(seq 100); do
  shot "$main"
  [[ $(pixel 150 460) == 404040 ]] && break  # the menu's command bar
  sleep 0.2
done
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key Escape
wait_exit "$APP_PID" 30 || fail "Esc did not end the program"
APP_PID=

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
for _ in $(seq 100); do
  shot "$main"
  [[ $(count_colour 288 153 32 16 000000) -lt 100 ]] && break
  sleep 0.2
done
[[ $(count_colour 288 153 32 16 000000) -lt 100 ]] || fail "the practice level's brick is not drawn"
hold Down 0.3
# The ball goes up and takes the brick; the same level then starts again.
for _ in $(seq 100); do
  shot "$main"
  [[ $(count_colour 174 61 292 22 ffff00) -gt 50 ]] && break  # "Bonus!" / the restart's message
  sleep 0.2
done
kill -0 "$APP_PID" || fail "the game ended when the practice level was cleared"
# The level starts again and waits for Down; Q then ends the game, and with
# it the program.
for _ in $(seq 100); do
  shot "$main"
  [[ $(count_colour 288 153 32 16 000000) -lt 100 && $(count_colour 174 61 292 22 ffff00) -gt 50 ]] && break
  sleep 0.2
done
# A tap the game has not read within a moment is forgotten, and a busy
# machine can take that long: tap again until the program has ended.
ended=
for _ in $(seq 20); do
  hold Down 0.3
  hold q 0.3
  if wait_exit "$APP_PID" 2; then ended=1; break; fi
done
[[ -n $ended ]] || fail "Q did not end the program after a practice game"
APP_PID=
echo "PASS"
