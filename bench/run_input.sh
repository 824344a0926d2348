#!/usr/bin/env bash
# Input benchmark: the delay from a key event to the first game tick that
# sees it, with two busy processes beside the game. In a fresh Xvfb screen
# the game plays a practice level with nothing to hit (its ticks never stop)
# at Normal speed, while bench/input/key_latency presses Left and Right
# through the X server; it then reads the game's tick log. Prints the mean and the
# 99th percentile next to the target: one tick plus 5 ms.
#
# Run as root, the game runs as the unprivileged user nobody: a process that
# lowers a thread's priority cannot raise it again, and root would hide that.
#
# With --check it only checks that everything it needs is there, and says so.
#
# Environment:
#   BUILD_DIR     build tree holding bin/Glinto and bench/input/key_latency
#                 (default: <repo>/build)
#   PRESSES       presses of each of Left and Right (default 200)
#   BUSY          busy processes beside the game (default 2)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
latency=$build/bench/input/key_latency
presses=${PRESSES:-200}
busy=${BUSY:-2}
die() { echo "run_input: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo xdpyinfo python3; do
  command -v "$tool" >/dev/null || die "$tool is missing (packages xvfb, xdotool, x11-utils, python3)"
done
[ -x "$build/bin/Glinto" ] || die "no $build/bin/Glinto: build first (cmake --build $build)"
[ -x "$latency" ] || die "no $latency: install libxtst-dev, configure and build again"
if [ "${1:-}" = --check ]; then
  command -v setpriv >/dev/null || [ "$(id -u)" != 0 ] || die "setpriv is missing (util-linux)"
  echo "run_input: ready ($build/bin/Glinto, $latency)"
  exit 0
fi

work=$(mktemp -d /tmp/glinto-input.XXXXXX)
chmod 777 "$work"
xvfb_pid="" game_pid="" busy_pids=()
cleanup() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  sleep 0.3
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program folder the game's user can read and write.
app=$work/app
mkdir -p "$app/Levels"
cp "$build/bin/Glinto" "$app/"
cp -r "$build/bin/Pictures" "$build/bin/Fonts" "$build/bin/Wavs" "$app/"
cp "$build"/bin/Levels/*.DAT "$app/Levels/"
python3 - "$app/empty.dat" <<'PY'
import struct, sys
open(sys.argv[1], 'wb').write(bytes(80) + struct.pack('<hhh', 108, 120, 0))
PY
chmod -R a+rwX "$app"

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$fifo" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 n <"$fifo" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$n"

(cd "$app" && exec "${as_user[@]}" env HOME="$app" GLINTO_TICK_LOG="$work/ticks.log" SDL_AUDIODRIVER=dummy \
  ./Glinto --practice "$app/empty.dat" --scale 1 >"$work/glinto.out" 2>"$work/glinto.err") &
game_pid=$!
win=""
for _ in $(seq 300); do
  win=$(xdotool search --name '^Glinto$' 2>/dev/null | head -n1) || true
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || die "no game window: $(cat "$work/glinto.err")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
# Down starts the level; ticks then run until the game ends.
xdotool keydown Down
for _ in $(seq 300); do [ -s "$work/ticks.log" ] && break; sleep 0.1; done
xdotool keyup Down
[ -s "$work/ticks.log" ] || die "the level did not start: $(cat "$work/glinto.err")"

load=$(cut -d' ' -f1 /proc/loadavg)
for _ in $(seq "$busy"); do
  sh -c 'while :; do :; done' &
  busy_pids+=($!)
done
echo "game as $("${as_user[@]}" id -un), practice at Normal speed; ${busy} busy processes beside it;" \
  "$(nproc) processors; load average $load before they started"
"$latency" press "$presses" >"$work/presses.txt" || die "the presses failed"
end_load=$(cut -d' ' -f1 /proc/loadavg)
for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
busy_pids=()
# The game ends on SIGTERM as on its close box, writing the rest of its log.
kill "$game_pid"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
game_pid=""
"$latency" report "$work/ticks.log" "$work/presses.txt"
echo "load average $end_load at the end"
