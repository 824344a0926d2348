#!/usr/bin/env bash
# The game under a real window manager (openbox, as a desktop runs one).
# Started full screen, its window has an empty title; F11 brings the window
# back with its name, "Glinto", in WM_NAME and _NET_WM_NAME (the title bar,
# the task bar), and F11 again empties it.
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || fail "openbox is missing (scripts/deps.sh test installs it)"
dir=$(make_folder)
cd "$dir"
start_x 1400x1100x24
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null || true; e2e_cleanup' EXIT
# The window manager has taken the screen once it names itself on the root.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  fail "openbox did not start: $(cat "$WORK/openbox.log")"

# The game's own top-level window (the window manager's frame holds it).
game_window() {
  local w
  for w in $(xdotool search --pid "$APP_PID" 2>/dev/null); do
    viewable "$w" && { echo "$w"; return 0; }
  done
  return 1
}
# Both names of the window, as "WM_NAME|_NET_WM_NAME".
names() {
  local wm net
  wm=$(xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')
  net=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')
  echo "$wm|$net"
}
full_screen() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
# Waits until the window is (or is not) full screen with the names given.
expect_window() {
  local want_full=$1 want_names=$2 what=$3 deadline=$((SECONDS + ${E2E_PATIENCE:-30})) got full
  for (( ; ; )); do
    full=no
    full_screen "$win" && full=yes
    got=$(names "$win")
    [[ $full == "$want_full" && $got == "$want_names" ]] && return 0
    ((SECONDS < deadline)) || fail "$what: full screen $full, names '$got' (expected $want_full, '$want_names')"
    sleep 0.2
  done
}

# --fullscreen answers the start-up question as Yes does.
SDL_AUDIODRIVER=dummy ./Glinto --fullscreen >"$WORK/err.txt" 2>&1 &
APP_PID=$!
win=
for _ in $(seq 300); do
  win=$(game_window) && break
  sleep 0.1
done
[[ -n $win ]] || fail "no game window: $(cat "$WORK/err.txt")"
expect_window yes "|" "started full screen"
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key F11
expect_window no "Glinto|Glinto" "F11 from full screen"
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key F11
expect_window yes "|" "F11 back to full screen"
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key F11
expect_window no "Glinto|Glinto" "F11 to a window again"
shot "$win"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "the game did not end on SIGTERM"
APP_PID=
echo "PASS"
