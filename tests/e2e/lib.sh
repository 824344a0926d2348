# Helpers for end-to-end tests: a private X server, the real programs in a
# copy of the program folder, keys held as a person holds them, and pixels
# read off screenshots.
set -euo pipefail

# The tests read the programs' own (English) texts; a test of another
# language asks for it itself.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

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

# The case the next steps belong to; every failure names it.
E2E_CASE=
begin_case() {
  E2E_CASE=$1
  echo "-- $E2E_CASE"
}

# Says what failed, in which script and case, with what the program said on
# stderr (scripts send it to $WORK/out.txt or $WORK/err.txt).
fail() {
  local name f
  name=$(basename "$0" .sh)
  echo "FAIL: $name${E2E_CASE:+: $E2E_CASE}: $*" >&2
  for f in "$WORK/out.txt" "$WORK/err.txt"; do
    [[ -s $f ]] || continue
    echo "--- the program's stderr ($(basename "$f")), last 40 lines:" >&2
    tail -n 40 "$f" >&2
  done
  if [[ -n $XVFB_PID ]] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "--- the X server has ended; its log:" >&2
    tail -n 20 "$WORK/xvfb.log" >&2 2>/dev/null || true
  fi
  [[ -f $WORK/shot.png ]] && cp "$WORK/shot.png" "/tmp/glinto-e2e-failure-$name.png" 2>/dev/null || true
  exit 1
}

# Starts Xvfb on a display it picks itself (-displayfd), so two test runs on
# one machine never share one; 800 x 600 keeps the window at scale 1. The
# server repeats held keys as a desktop does (660 ms, then 25 a second).
# -noreset: by default the server resets each time its last client leaves
# (a message box, xdpyinfo, xwininfo) and drops every connection it has
# accepted but not yet set up, so a program connecting at that moment finds
# no display; a busy machine widens that moment. A desktop never resets, as
# its session keeps a client connected throughout.
start_x() {
  local size=${1:-800x600x24} fifo n=
  fifo="$WORK/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 "$size" -nolisten tcp -noreset 7>"$fifo" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  # The server writes its display number once it is ready for clients.
  read -r -t 60 n <"$fifo" || true
  rm -f "$fifo"
  [[ $n =~ ^[0-9]+$ ]] || fail "no X server: $(cat "$WORK/xvfb.log" 2>/dev/null)"
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "X server :$n does not answer"
}

# A program folder of our own: the built program and its files, and levels
# the test chooses (the real ones by default).
make_folder() {
  local dir
  dir=$(mktemp -d "$WORK/app-XXXXXX")
  for f in Glinto Editor Pictures Fonts Wavs locale; do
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
  for _ in $(seq 300); do
    local w
    # A window that closes while the tree is read makes xwininfo fail: try again.
    # awk reads to the end: leaving early would break xwininfo's pipe.
    w=$(xwininfo -root -tree 2>/dev/null | awk -v n="\"$what\"" '/^     0x/ && index($0, n) && !w {w = $1} END {print w}') || true
    [[ -n $w ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' || true; }
# Shown on the screen: SDL makes a window hidden and may make it again
# before showing it.
# Read whole first: grep -q in a pipe may stop reading and break the pipe.
viewable() { [[ $(xwininfo -id "$1" 2>/dev/null) == *'Map State: IsViewable'* ]]; }

# Waits for the program's own window of the given size (message boxes are
# smaller) and focuses it.
wait_main_window() {
  local size=$1
  for _ in $(seq 300); do
    for w in $(windows); do
      if [[ $(window_size "$w") == "$size" ]] && viewable "$w"; then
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
  SHOT_WIN=$1
  import -window root "$WORK/shot.png"
  WIN_X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  WIN_Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

# Colour of a pixel of the program's picture as rrggbb, after shot.
pixel() {
  convert "$WORK/shot.png" -format '%[hex:u.p{'$((WIN_X + $1))','$((WIN_Y + $2))'}]' info: | cut -c1-6 | tr 'A-F' 'a-f'
}

# Waits for a pixel of the program's picture to take a colour, shooting the
# window of the last shot again until it does: on a busy machine a frame can
# reach the screen late. The limit is generous; a wrong picture still fails.
expect_pixel() {
  local got deadline=$((SECONDS + ${E2E_PATIENCE:-30}))
  for (( ; ; )); do
    got=$(pixel "$1" "$2")
    [[ $got == "$3" ]] && return 0
    ((SECONDS < deadline)) || fail "pixel $1,$2 is $got, expected $3 ($4)"
    sleep 0.2
    shot "$SHOT_WIN"
  done
}

# Waits until COMMAND (a test of the picture, run after each fresh shot)
# succeeds, as expect_pixel does; fails with WHAT otherwise.
expect_shot() {
  local what=$1 deadline=$((SECONDS + ${E2E_PATIENCE:-30}))
  shift
  for (( ; ; )); do
    "$@" && return 0
    ((SECONDS < deadline)) || fail "$what"
    sleep 0.2
    shot "$SHOT_WIN"
  done
}

# Tests of the last shot for expect_shot.
pixel_is() { [[ $(pixel "$1" "$2") == "$3" ]]; }
pixel_is_not() { [[ $(pixel "$1" "$2") != "$3" ]]; }
colour_above() { (($(count_colour "${@:2}") > $1)); }   # N x y w h colour
colour_below() { (($(count_colour "${@:2}") < $1)); }
colour_between() { local n; n=$(count_colour "${@:3}"); ((n > $1 && n < $2)); }  # LOW HIGH x y w h colour

# Counts pixels of one colour in a rectangle of the program's picture.
count_colour() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5
  convert "$WORK/shot.png" -crop "${w}x${h}+$((WIN_X + x))+$((WIN_Y + y))" +repage -depth 8 txt:- |
    grep -ci "#${colour} " || true
}

wait_exit() {
  local pid=$1 secs=${2:-30}
  for _ in $(seq $((secs * 10))); do
    # WAIT_STATUS: the program's exit status, when it was our child.
    kill -0 "$pid" 2>/dev/null || { WAIT_STATUS=0; wait "$pid" 2>/dev/null || WAIT_STATUS=$?; return 0; }
    sleep 0.1
  done
  return 1
}

# The program started in the current folder shows one message box and, once
# it is answered, ends with a status that is not 0, having said on stderr in
# one line what the box said, and without ever showing a window of `size`.
expect_ends_after_message() {
  local program=$1 size=$2 what=$3 title=${4:-Glinto} text=${5:-}
  SDL_AUDIODRIVER=dummy "./$program" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  APP_PID=$!
  answer_box Return "$title"
  wait_exit "$APP_PID" || fail "$what: the program did not end after its message"
  APP_PID=
  [[ $WAIT_STATUS -ne 0 ]] || fail "$what: the program failed to start but ended with status 0"
  if [[ -n $text ]]; then
    grep -qF -- "$program: $text" "$WORK/err.txt" || fail "$what: stderr does not say '$program: $text': $(cat "$WORK/err.txt")"
  fi
  for w in $(windows); do
    [[ $(window_size "$w") == "$size" ]] && fail "$what: a main window was shown"
  done
  return 0
}

# ---- what the game's window shows (at scale 1), for expect_shot -----------------
# The menu: the command bar is drawn only there.
shows_menu() { pixel_is 150 474 404040; }  # below the labels, whose row is full
# The menu screen itself is back (its logo's dark outline in the playfield):
# the command bar shows already while a game over still wipes the playfield.
shows_menu_screen() { colour_above 300 215 125 230 50 16122c; }
# Yellow pixels of the message line (tMessage at 174, 61).
message_pixels() { count_colour 174 61 292 22 ffff00; }
# The message line holds one of the game's messages, told apart by how much
# yellow each one draws (measured: 473, 275, 267 and 187 pixels); the pause
# line, drawn narrow, spans the whole line, and also draws yellow in its
# left part, where Game Over draws none (measured: 36 pixels).
MSG_START="430 520"   # Press Down to start
MSG_PAUSED="250 300"  # Game paused: press Down to go on
MSG_OVER="240 300"    # Game Over
MSG_BONUS="170 205"   # Bonus!
shows_message() {
  local n range
  n=$(message_pixels)
  case $1 in
    start) range=$MSG_START ;;
    paused) range=$MSG_PAUSED ;;
    over) range=$MSG_OVER ;;
    bonus) range=$MSG_BONUS ;;
    none) range="0 0" ;;
    *) fail "no message called $1" ;;
  esac
  [[ $1 != paused ]] || (($(count_colour 174 61 60 22 ffff00) > 10)) || return 1
  [[ $1 != over ]] || (($(count_colour 174 61 60 22 ffff00) == 0)) || return 1
  set -- $range
  ((n >= $1 && n <= $2))
}
# A checksum of a rectangle of the last shot (x y w h), to tell a picture
# that changes from one that holds still.
region_sum() { convert "$WORK/shot.png" -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage rgb:- | md5sum; }
playfield_sum() { region_sum 192 121 256 160; }
# The high-score table (white names and numbers over its picture).
shows_table() { colour_above 200 0 0 640 480 ffffff; }
# Closes the high-score table shown after a game with Enter: a score that
# entered the table takes a name first (one Enter), then the table closes
# (another). Each Enter waits for the picture that answers the one before.
close_table() {
  local before
  shot "$1"
  expect_shot "no high-score table" shows_table
  before=$(region_sum 0 0 640 480)
  xdotool key Return
  answered() { shows_menu || [[ $(region_sum 0 0 640 480) != "$before" ]]; }
  expect_shot "Enter changed nothing in the high-score table" answered
  shows_menu && return 0
  xdotool key Return
  expect_shot "the second Enter did not close the high-score table" shows_menu
}

# Starts the game in the current folder with a window (Enter answers the
# display question) and waits for its menu; the window is $main.
# Steers left and right in turn until the score (its yellow digits) changes,
# for at most 40 swings: a brick was removed.
play_until_scored() {
  local baseline i
  baseline=$(count_colour 242 319 66 22 ffff00)
  for i in $(seq 40); do
    if ((i % 2)); then hold Left 0.4; else hold Right 0.4; fi
    shot "$1"
    [[ $(count_colour 242 319 66 22 ffff00) != "$baseline" ]] && return 0
  done
  fail "no brick was removed in 16 s of play"
}

start_game_on_menu() {
  SDL_AUDIODRIVER=dummy ./Glinto "$@" >"$WORK/out.txt" 2>&1 &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
  shot "$main"
  expect_shot "no menu at start-up" shows_menu
}

# Entry N (1..12) of a HiScores.DAT as "name level score".
hiscore_entry() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data, pos = open(sys.argv[1], 'rb').read(), 0
for i in range(int(sys.argv[2])):
    (n,) = struct.unpack_from('<H', data, pos)
    name = data[pos + 2:pos + 2 + n].decode('cp1252')
    level, score = struct.unpack_from('<hi', data, pos + 2 + n)
    pos += 8 + n
print(name, level, score)
PY
}

# After Enter on the menu: waits until the level asks for Down, which it
# takes from then on.
wait_level_start() {
  shot "$1"
  expect_shot "no level waiting for Down" shows_message start
}
