#!/usr/bin/env bash
# The real game with pieces of its folder or of the machine missing: it
# starts (or goes back to its menu), says on stderr what is missing, and plays
# on. Only a missing Levels folder stops it, with its message box.
source "$(dirname "$0")/../e2e/lib.sh"
start_x

# Starts the game in $dir with the environment given, answers the display
# question with a window, and checks its window came.
launch() {
  (cd "$dir" && exec env "$@" ./Glinto >"$WORK/err.txt" 2>&1) &
  APP_PID=$!
  answer_box Return
  main=$(wait_main_window 640x480) || fail "no main window"
}

# Starts a game, plays a little, and checks it is still running; then closes
# it the way the desktop does.
play_and_close() {
  shot "$main"
  expect_shot "no menu" shows_menu
  xdotool key Return
  # Some message asks for Down (in whatever font is left).
  shot "$main"
  expect_shot "no level waiting for Down" colour_above 50 174 61 292 22 ffff00
  hold Down 0.2
  hold Left 0.4
  hold Right 0.4
  kill -0 "$APP_PID" 2>/dev/null || fail "the game ended while playing"
  kill -TERM "$APP_PID"
  wait_exit "$APP_PID" || fail "the game did not end when closed"
  APP_PID=
}

expect_said() {
  grep -q -- "$1" "$WORK/err.txt" || { cat "$WORK/err.txt" >&2; fail "stderr does not say '$1'"; }
}

begin_case "no Wavs folder"
dir=$(make_folder)
rm "$dir/Wavs"
launch SDL_AUDIODRIVER=dummy
play_and_close
expect_said "cannot play Wavs/Glinto.wav"
expect_said "cannot play Wavs/Theme.mid"
rm -rf "$dir"

begin_case "no audio device"
dir=$(make_folder)
launch SDL_AUDIODRIVER=bogus
play_and_close
expect_said "no audio device"
[[ $(grep -c "no audio device" "$WORK/err.txt") -eq 1 ]] || fail "said more than once"
rm -rf "$dir"

begin_case "no soundfont"
dir=$(make_folder)
launch SDL_AUDIODRIVER=dummy SDL_FORCE_SOUNDFONTS=1 SDL_SOUNDFONTS=/nonexistent/none.sf2
play_and_close
expect_said "no General MIDI soundfont"
rm -rf "$dir"

begin_case "a missing picture"
dir=$(make_folder)
rm "$dir/Pictures" && mkdir "$dir/Pictures"
cp "$E2E_BIN"/Pictures/*.bmp "$dir/Pictures/"
rm "$dir/Pictures/Bricks.bmp"
launch SDL_AUDIODRIVER=dummy
play_and_close
expect_said "Bricks.bmp is missing"
rm -rf "$dir"

begin_case "a missing font"
dir=$(make_folder)
rm "$dir/Fonts" && mkdir "$dir/Fonts"
cp "$E2E_BIN"/Fonts/* "$dir/Fonts/"
rm "$dir/Fonts/DejaVuSans-Bold.ttf"
launch SDL_AUDIODRIVER=dummy
play_and_close
expect_said "DejaVuSans-Bold.ttf"
rm -rf "$dir"

begin_case "a missing level file"
dir=$(make_folder)
rm "$dir/Levels/LEV01.DAT"
launch SDL_AUDIODRIVER=dummy
shot "$main"
expect_shot "no menu" shows_menu
xdotool key Return   # Start: level 1 is not there
level_said() { grep -q "Level file missing: LEV01.DAT" "$WORK/err.txt"; }
expect_shot "stderr does not say the level file is missing" level_said
expect_shot "not back at the menu" shows_menu
# Practice on another level still works.
xdotool key p
expect_shot "P did not open the chooser" pixel_is_not 150 474 404040
xdotool key Escape
expect_shot "Esc did not close the chooser" shows_menu
kill -0 "$APP_PID" 2>/dev/null || fail "the game ended"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" || fail "the game did not end when closed"
APP_PID=
rm -rf "$dir"

begin_case "no Levels folder"
cd "$(make_folder nolevels)"
expect_ends_after_message Glinto 640x480 "$E2E_CASE" Glinto "Folder not found: 'Levels'"
echo "PASS"
