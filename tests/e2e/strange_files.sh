#!/usr/bin/env bash
# Files that are not what they seem: pipes where the game's files and a
# level belong, a high-score table and a settings file that link elsewhere,
# and a shared file, a recording's name and a settings line that hold
# terminal controls. Nothing hangs, nothing is written through a link into
# something that is not the game's, and nothing raw from a stranger's file
# reaches the terminal.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

begin_case "an import's refusal carries no raw control character"
python3 - "$WORK/evil.glinto" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('set.txt', 'Title=Evil\n')
    z.writestr('\x1b]0;owned\x07\x1b[2J\nGlinto: imported fine' + 'A' * 60000, 'x')
PY
status=0
./Glinto --import "$WORK/evil.glinto" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
((status == 1)) || fail "the import ended with $status, not 1"
[[ $(wc -l <"$WORK/err.txt") -eq 1 ]] || fail "the refusal is not one line"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$WORK/err.txt" && fail "the refusal holds a raw control character"
(($(wc -c <"$WORK/err.txt") < 400)) || fail "the refusal quotes the whole long name ($(wc -c <"$WORK/err.txt") bytes)"
grep -qF '\x1b' "$WORK/err.txt" || fail "the escape is not shown as \\x1b: $(cat "$WORK/err.txt")"
echo "refusal: $(cat "$WORK/err.txt")"
[[ ! -e Sets ]] || [[ -z $(ls -A Sets) ]] || fail "something was written into Sets/"

# No raw control character on stderr, the escape shown as \x1b.
expect_escaped() {
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$WORK/err.txt" && fail "$1 holds a raw control character"
  grep -qF '\x1b' "$WORK/err.txt" || fail "$1 does not show the escape as \\x1b: $(cat "$WORK/err.txt")"
  echo "$1: $(cat "$WORK/err.txt")"
}

begin_case "a recording's name and a settings line with terminal controls are shown escaped"
evil=$'\e]0;owned\a\e[2J.glr'
status=0
"$E2E_BIN/../tools/checker/glinto_check" --verify-replay "$WORK/$evil" >/dev/null 2>"$WORK/err.txt" || status=$?
((status == 2)) || fail "--verify-replay of a missing file ended with $status, not 2"
expect_escaped "glinto_check's refusal"
printf 'not a recording' >"$WORK/$evil"
status=0
./Glinto --replay "$WORK/$evil" >/dev/null 2>"$WORK/err.txt" || status=$?
((status == 1)) || fail "--replay of no recording ended with $status, not 1"
expect_escaped "--replay's refusal"
printf 'key-left=\e]0;owned\a\e[2J\n' >Settings.txt
./Glinto --help >/dev/null 2>"$WORK/err.txt" || fail "--help ended with $?"
expect_escaped "the settings line's problem"
rm Settings.txt

begin_case "pipes, a linked table and a linked private settings file"
start_x
mkfifo Proofs.txt HiScores.replays
printf 'my own notes, no table\n' >"$WORK/notes.txt"
ln -s "$WORK/notes.txt" HiScores.DAT
printf 'secret=1\n' >"$WORK/private.txt"
chmod 600 "$WORK/private.txt"
ln -s "$WORK/private.txt" Settings.txt
notes=$(md5sum <"$WORK/notes.txt")
private=$(md5sum <"$WORK/private.txt")
# With a pipe as Proofs.txt the game starts all the same.
start_game_on_menu
# S saves the settings: never through the link into the private file.
xdotool key s
shot "$main"
expect_shot "the Marks box did not tick" colour_above 5 128 457 13 13 000000
xdotool key Return
wait_level_start "$main"
hold Down 0.2
play_until_scored "$main"
hold q 0.2
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type --delay 80 "PI"
xdotool key Return
# The name's Enter does not hang on the pipe: Enter closes the table.
sleep 1
xdotool key Return
shot "$main"
expect_shot "the table did not close (the game hangs?)" shows_menu
xdotool key Escape
wait_exit "$APP_PID" 60 || fail "Esc did not end the program"
APP_PID=
((WAIT_STATUS == 0)) || fail "the game ended with status $WAIT_STATUS"
echo "stderr:"; cat "$WORK/out.txt"
[[ -p Proofs.txt && -p HiScores.replays ]] || fail "a pipe was replaced"
[[ -L HiScores.DAT && $(md5sum <"$WORK/notes.txt") == "$notes" ]] || fail "the table's link or its target changed"
grep -q "HiScores.DAT links to notes.txt, which is no high-score table" "$WORK/out.txt" || fail "no line says why the table was not saved"
[[ -L Settings.txt && $(md5sum <"$WORK/private.txt") == "$private" ]] || fail "the settings link or its target changed"
[[ $(stat -c %a "$WORK/private.txt") == 600 ]] || fail "the private file's mode changed"
if grep -rlF 'secret=1' . --exclude-dir=Levels 2>/dev/null | grep -v '^./Settings.txt$'; then
  fail "the private file's content was written into another file"
fi
grep -q "Settings.txt" "$WORK/out.txt" || fail "no line says why the settings were not saved"
rm Proofs.txt HiScores.replays HiScores.DAT Settings.txt

begin_case "a pipe in a level's place: Start returns to the menu and SIGTERM ends the game"
rm Levels/LEV01.DAT
mkfifo Levels/LEV01.DAT
start_game_on_menu
xdotool key Return
# An open that waits on the pipe would never say this.
for _ in $(seq 600); do
  grep -q "Level file damaged: LEV01.DAT" "$WORK/out.txt" && break
  sleep 0.1
done
grep -q "Level file damaged: LEV01.DAT (.*LEV01.DAT: not a regular file)" "$WORK/out.txt" ||
  fail "Start with a pipe as LEV01.DAT did not say that it is no file"
shot "$main"
expect_shot "Start with a pipe as LEV01.DAT did not come back to the menu" shows_menu
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 60 || fail "SIGTERM did not end the game"
APP_PID=
[[ -p Levels/LEV01.DAT ]] || fail "the pipe was replaced"
echo PASS
