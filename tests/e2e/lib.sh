# Helpers for end-to-end tests: a private X server, the real programs in a
# copy of the program folder, keys held as a person holds them, and pixels
# read off screenshots.
set -euo pipefail

E2E_BIN=${E2E_BIN:?the build/bin folder}
WORK=$(mktemp -d /tmp/glinto-e2e-XXXXXX)
XVFB_PID=
APP_PID=

e2e_cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f $WORK/shot.png ]] && cp "$WORK/shot.png" "/tmp/glinto-e2e-failure-$(basename "$0" .sh).png" 2>/dev/null || true
  exit 1
}

# Starts Xvfb on a free display; 800 x 600 keeps the window at scale 1.
start_x() {
  local size=${1:-800x600x24}
  for n in $(seq 80 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  fail "no X server"
}

# A program folder of our own: the built program and its files, and levels
# the test chooses (the real ones by default).
make_folder() {
  local dir
  dir=$(mktemp -d "$WORK/app-XXXXXX")
  for f in Glinto Editor Pictures Fonts Wavs; do
    [[ -e $E2E_BIN/$f ]] && ln -s "$E2E_BIN/$f" "$dir/$f"
  done
  # The game finds itself through /proc/self/exe: copy the binaries.
  for f in Glinto Editor; do
    [[ -e $E2E_BIN/$f ]] && rm "$dir/$f" && cp "$E2E_BIN/$f" "$dir/$f"
  done
  if [[ ${1:-} != nolevels ]]; then
    mkdir -p "$dir/Levels"
    cp "$E2E_BIN"/Levels/*.DAT "$dir/Levels/" 2>/dev/null || true
  fi
  echo "$dir"
}

# Top-level windows of the X server, one id per line.
windows() { xwininfo -root -tree | awk '/^     0x/ {print $1}'; }

wait_for_window() {
  local what=$1
  for _ in $(seq 100); do
    local w
    # A window that closes while the tree is read makes xwininfo fail: try again.
    w=$(xwininfo -root -tree 2>/dev/null | awk -v n="\"$what\"" '/^     0x/ && index($0, n) {print $1; exit}') || true
    [[ -n $w ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Waits for the program's own window of the given size (message boxes are
# smaller) and focuses it.
wait_main_window() {
  local size=$1
  for _ in $(seq 100); do
    for w in $(windows); do
      if [[ $(window_size "$w") == "$size" ]]; then
        xdotool windowfocus --sync "$w" 2>/dev/null || true
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Answers the first message box with a key (Return: its default button).
answer_box() {
  local key=$1 w
  w=$(wait_for_window "${2:-Glinto}") || fail "no message box"
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  sleep 0.2
  xdotool key "$key"
}

hold() {  # hold a key for some seconds
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

shot() {
  import -window root "$WORK/shot.png"
  WIN_X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  WIN_Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

# Colour of a pixel of the program's picture as rrggbb, after shot.
pixel() {
  convert "$WORK/shot.png" -format '%[hex:u.p{'$((WIN_X + $1))','$((WIN_Y + $2))'}]' info: | cut -c1-6 | tr 'A-F' 'a-f'
}

expect_pixel() {
  local got
  got=$(pixel "$1" "$2")
  [[ $got == "$3" ]] || fail "pixel $1,$2 is $got, expected $3 ($4)"
}

# Counts pixels of one colour in a rectangle of the program's picture.
count_colour() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5
  convert "$WORK/shot.png" -crop "${w}x${h}+$((WIN_X + x))+$((WIN_Y + y))" +repage -depth 8 txt:- |
    grep -ci "#${colour} " || true
}

wait_exit() {
  local pid=$1 secs=${2:-5}
  for _ in $(seq $((secs * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  return 1
}

# The program started in the current folder shows one message box and, once
# it is answered, ends without ever showing a window of `size`.
expect_ends_after_message() {
  local program=$1 size=$2 what=$3 title=${4:-Glinto}
  SDL_AUDIODRIVER=dummy "./$program" >"$WORK/err.txt" 2>&1 &
  APP_PID=$!
  answer_box Return "$title"
  wait_exit "$APP_PID" 5 || fail "$what: the program did not end after its message"
  APP_PID=
  for w in $(windows); do
    [[ $(window_size "$w") == "$size" ]] && fail "$what: a main window was shown"
  done
  return 0
}
