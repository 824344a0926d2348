#!/usr/bin/env bash
# Level sets with the real programs: a two-level set beside the program
# played with --set through its first level into its second, the name saved
# in the set's own table while HiScores.DAT keeps its bytes; a shared file
# imported; hostile shared files each refused with their reason, leaving
# nothing new on the disk; glinto_check --set on a set with a level that
# cannot be cleared.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

# Level 1: one white brick straight above the ball, which clears it on its
# own; level 2: a red brick and no red selector, so it lasts until Q.
python3 - "$dir" <<'PY'
import os, struct, sys
root = sys.argv[1]
def level(bricks, col, row, down):
    cells = [0] * 80
    for (c, r, code) in bricks:
        cells[c + 8 * r] = code
    return bytes(cells) + struct.pack('<hhh', 32 * col + 8, 16 * row + 2, 1 if down else -1)
one = level([(3, 1, 1)], 3, 6, False)
two = level([(0, 0, 4)], 5, 6, False)
s = os.path.join(root, 'Sets', 'duo')
os.makedirs(s)
open(os.path.join(s, 'LEV01.DAT'), 'wb').write(one)
open(os.path.join(s, 'LEV02.DAT'), 'wb').write(two)
open(os.path.join(s, 'set.txt'), 'w').write('Title=Duo\nAuthor=Tester\nLevel01=Straight Up\nLevel02=No Way Out\n')
# A table of the shipped set with one entry, which must keep its bytes.
name = b'OLD'
entries = [(b'', 0, 0)] * 6 + [(name, 7, 1234)] + [(b'', 0, 0)] * 5
open(os.path.join(root, 'HiScores.DAT'), 'wb').write(
    b''.join(struct.pack('<H', len(n)) + n + struct.pack('<hi', l, sc) for (n, l, sc) in entries))
PY
shipped_sum=$(md5sum HiScores.DAT)

# --set with no such set: status 2 and a line that says so.
set +e
./Glinto --set nosuch >"$WORK/out.txt" 2>&1
status=$?
set -e
((status == 2)) || fail "--set nosuch ended with $status, not 2"
grep -q "no level set 'nosuch'" "$WORK/out.txt" || fail "--set nosuch: $(cat "$WORK/out.txt")"

start_x
SDL_AUDIODRIVER=dummy ./Glinto --windowed --set duo >"$WORK/game.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no main window"
shot "$main"
expect_shot "no menu at start-up" shows_menu
xdotool key Return
wait_level_start "$main"
hold Down 0.2
# The ball meets the brick in well under a second; the bonus count and the
# pause after it take about three. Level 2 then waits for Down.
# Level 2 is drawn: its red brick fills the top left cell, empty in level 1.
level_two() {
  grep -q 'Level file' "$WORK/game.txt" && fail "a level file of the set was not found: $(cat "$WORK/game.txt")"
  (($(count_colour 192 121 32 16 000000) < 100))
}
shot "$main"
E2E_PATIENCE=60 expect_shot "level 2 was not reached" level_two
hold Down 0.2
hold q 0.2
shot "$main"
expect_shot "no high-score table after Q" shows_table
xdotool type --delay 80 "ZZ"
xdotool key Return  # names the entry
xdotool key Return  # closes the table
shot "$main"
expect_shot "the second Enter did not close the high-score table" shows_menu
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=

[[ -f HiScores-duo.DAT ]] || fail "no HiScores-duo.DAT: $(ls)"
read -r name level score <<<"$(hiscore_entry HiScores-duo.DAT 7)"
echo "duo entry 7: $name $level $score"
# 3 points for the brick and the bonus of a bar that had barely shrunk.
[[ $name == ZZ && $level == 2 && $score -gt 3 ]] || fail "HiScores-duo.DAT does not hold the entry of level 2: $name $level $score"
[[ $(md5sum HiScores.DAT) == "$shipped_sum" ]] || fail "HiScores.DAT changed"
grep -q '^level-set=duo$' Settings.txt || fail "the set was not remembered: $(cat Settings.txt)"

# ---- sharing -------------------------------------------------------------
share="$WORK/share"
mkdir -p "$share"
python3 - "$share" "$dir/Sets/duo" <<'PY'
import os, struct, sys, zipfile
out, duo = sys.argv[1], sys.argv[2]
one = open(os.path.join(duo, 'LEV01.DAT'), 'rb').read()
two = open(os.path.join(duo, 'LEV02.DAT'), 'rb').read()
text = b'Title=Castle\nAuthor=Someone\n'
def make(name, entries):
    with zipfile.ZipFile(os.path.join(out, name), 'w', zipfile.ZIP_DEFLATED) as z:
        for e in entries:
            if isinstance(e, tuple):
                info, data = e
                z.writestr(info, data)
            else:
                z.writestr(e, {'set.txt': text, 'LEV01.DAT': one, 'LEV02.DAT': two}[e])
make('castle.glinto', ['set.txt', 'LEV01.DAT', 'LEV02.DAT'])
make('dotdot.glinto', ['set.txt', 'LEV01.DAT', (zipfile.ZipInfo('../LEV02.DAT'), two)])
make('absolute.glinto', ['set.txt', 'LEV01.DAT', (zipfile.ZipInfo('/tmp/LEV02.DAT'), two)])
link = zipfile.ZipInfo('LEV02.DAT')
link.create_system = 3
link.external_attr = (0o120777 << 16)
make('link.glinto', ['set.txt', 'LEV01.DAT', (link, b'/etc/passwd')])
big = zipfile.ZipInfo('LEV02.DAT')
big.compress_type = zipfile.ZIP_DEFLATED
make('bomb.glinto', ['set.txt', 'LEV01.DAT', (big, bytes(200 * 1024 * 1024))])
make('unknown.glinto', ['set.txt', 'LEV01.DAT', (zipfile.ZipInfo('readme.txt'), b'hello')])
make('short.glinto', ['set.txt', 'LEV01.DAT', (zipfile.ZipInfo('LEV02.DAT'), two[:40])])
open(os.path.join(out, 'nozip.glinto'), 'wb').write(b'Title=not an archive\n' * 10)
PY
ls -l "$share" >&2

snapshot() { { find "$dir" "$HOME/.local/share/glinto" -path "$dir/Sets/duo" -prune -o -print 2>/dev/null || true; } | sort; }
before=$(snapshot)
# Each hostile file: status 1, one line naming the entry and the reason.
while IFS='|' read -r file reason; do
  set +e
  ./Glinto --import "$share/$file" >"$WORK/out.txt" 2>"$WORK/err.txt"
  status=$?
  set -e
  ((status == 1)) || fail "$file: status $status, not 1"
  [[ ! -s $WORK/out.txt ]] || fail "$file: printed a folder: $(cat "$WORK/out.txt")"
  [[ $(wc -l <"$WORK/err.txt") -eq 1 ]] || fail "$file: not one line: $(cat "$WORK/err.txt")"
  grep -qF "$reason" "$WORK/err.txt" || fail "$file: '$(cat "$WORK/err.txt")' does not say '$reason'"
  [[ $(snapshot) == "$before" ]] || fail "$file: something new on the disk: $(diff <(echo "$before") <(snapshot))"
  echo "refused $file: $(cat "$WORK/err.txt")"
done <<'TABLE'
dotdot.glinto|entry '../LEV02.DAT' leads out of the folder
absolute.glinto|entry '/tmp/LEV02.DAT' is an absolute path
link.glinto|entry 'LEV02.DAT' is a link
bomb.glinto|entry 'LEV02.DAT' would unpack to more than 64 KiB
unknown.glinto|entry 'readme.txt' is neither set.txt nor a level file
short.glinto|entry 'LEV02.DAT' is not a level: 40 of 86 bytes
nozip.glinto|is not a zip archive
TABLE

# A good file: imported into Sets/castle, the folder printed; the same file
# again makes nothing new.
out=$(./Glinto --import "$share/castle.glinto") || fail "the good file was refused"
[[ $out == "$dir/Sets/castle" ]] || fail "the import printed '$out'"
for f in set.txt LEV01.DAT LEV02.DAT; do [[ -f Sets/castle/$f ]] || fail "Sets/castle/$f missing"; done
cmp -s Sets/castle/LEV02.DAT Sets/duo/LEV02.DAT || fail "LEV02.DAT changed on the way"
after=$(snapshot)
out=$(./Glinto --import "$share/castle.glinto") || fail "the second import was refused"
[[ $out == "$dir/Sets/castle" ]] || fail "the second import printed '$out'"
[[ $(snapshot) == "$after" ]] || fail "the second import made something new"
ls -a Sets | grep -q '^\.partial' && fail "an unpacking folder was left behind"

# The file alone, as a file manager passes it: the game opens with that set
# chosen (and remembers it).
SDL_AUDIODRIVER=dummy ./Glinto --windowed "$share/castle.glinto" >"$WORK/game.txt" 2>&1 &
APP_PID=$!
main=$(wait_main_window 640x480) || fail "no main window for the file"
sleep 0.5
xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the program"
APP_PID=
grep -q '^level-set=castle$' Settings.txt || fail "the file's set was not chosen: $(cat Settings.txt)"
ls Sets | grep -q '^castle-' && fail "opening the same file made another set"

# ---- proofs --------------------------------------------------------------
checker=$E2E_BIN/../tools/checker/glinto_check
set +e
"$checker" --set Sets/duo --time-limit 20 >"$WORK/check.txt" 2>&1
status=$?
set -e
cat "$WORK/check.txt"
((status == 1)) || fail "glinto_check --set ended with $status, not 1"
grep -q '^LEV01.DAT "Straight Up": proven' "$WORK/check.txt" || fail "level 1 not proven"
grep -q '^LEV02.DAT "No Way Out": not completable' "$WORK/check.txt" || fail "level 2 not found impossible"
grep -q '^not proven (1 of 2): LEV02.DAT$' "$WORK/check.txt" || fail "the levels not proven are not named"
echo PASS
