#!/usr/bin/env bash
# The real Editor and the game it starts with Ctrl+P: however the editor
# ends (Esc, SIGTERM, SIGINT, or killed outright), its game ends with it and
# the temporary level glinto-play-*.DAT is gone.
source "$(dirname "$0")/lib.sh"
start_x 1024x768x24
dir=$(make_folder nolevels)
mkdir -p "$dir/Levels" "$WORK/tmp"
python3 - "$dir/Levels" <<'PY'
import struct, sys
cells = [0] * 80
cells[8 * 8 + 3] = 15
open(f'{sys.argv[1]}/LEV01.DAT', 'wb').write(bytes(cells) + struct.pack('<hhh', 104, 50, 1))
PY
cd "$dir"

# The game started on a temporary level: its process id, from its command line.
game_pid() { ps -eo pid=,args= | awk -v t="$WORK/tmp/glinto-play-" 'index($0, "--practice " t) {print $1; exit}'; }
temp_levels() { find "$WORK/tmp" -name 'glinto-play-*' | wc -l; }

for how in Escape TERM INT KILL; do
  SDL_AUDIODRIVER=dummy TMPDIR="$WORK/tmp" ./Editor >"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  win=$(wait_main_window 733x387) || fail "$how: no editor window: $(cat "$WORK/out.txt")"
  shot "$win"
  xdotool mousemove --sync $((WIN_X + 560)) $((WIN_Y + 171)) click 1  # LEV01.DAT
  sleep 0.3
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key ctrl+p
  game=$(wait_main_window 640x480) || fail "$how: Play started no game window: $(cat "$WORK/out.txt")"
  pid=$(game_pid)
  [[ -n $pid ]] || fail "$how: no game process on a temporary level"
  (($(temp_levels) == 1)) || fail "$how: no temporary level while the game runs"
  if [[ $how == Escape ]]; then
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key Escape
  else
    kill -"$how" "$APP_PID"
  fi
  wait_exit "$APP_PID" 20 || fail "$how did not end the editor"
  APP_PID=
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$how: the game runs on after the editor ended"; }
  for _ in $(seq 50); do (($(temp_levels) == 0)) && break; sleep 0.1; done
  (($(temp_levels) == 0)) || fail "$how: the temporary level was left behind: $(ls "$WORK/tmp")"
  for w in $(windows 2>/dev/null); do
    [[ $(window_size "$w") == 640x480 ]] && viewable "$w" && fail "$how: the game's window is still shown"
  done
  echo "ok: $how"
done
echo PASS
