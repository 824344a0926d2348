#!/usr/bin/env bash
# The editor on a set of the player's own, as a level maker uses it: a new
# set made from the keyboard, three levels added with Ctrl+N, the third one
# painted and saved, the second deleted (the third becomes LEV02.DAT), a
# title typed into its field and found in set.txt, a field's text typed
# over after Tab selected it, a text longer than its field. Then --export of the set
# from a shell, and the game's --import of that file in another program
# folder gives the same level files.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"
start_x

./Editor >"$WORK/out.txt" 2>&1 &
APP_PID=$!
win=$(wait_main_window 733x387) || fail "no editor window: $(cat "$WORK/out.txt")"
shot "$win"

click_at() { xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1; }
wait_for() {  # a condition, with a generous limit
  local what=$1
  shift
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
first_cell() { od -An -tu1 -N1 "$1" | tr -d ' '; }
title_is() { [[ $(xdotool getwindowname "$win") == "$1" ]]; }

begin_case "a new set"
xdotool key ctrl+shift+n
xdotool type --delay 40 mine
xdotool key Tab
xdotool type --delay 40 "My Own"
xdotool key Return
wait_for "no set made: $(ls -R Sets 2>&1)" test -f Sets/mine/set.txt
grep -qx "Title=My Own" Sets/mine/set.txt || fail "set.txt: $(cat Sets/mine/set.txt)"
wait_for "the window's title does not name the set: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - mine"

begin_case "three new levels"
for n in 1 2 3; do
  xdotool key ctrl+n
  wait_for "Ctrl+N number $n made no LEV0$n.DAT" test -f "Sets/mine/LEV0$n.DAT"
done
wait_for "LEV03.DAT is not selected: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - mine - LEV03.DAT"

# The third level, loaded by Ctrl+N, gets a white brick in its top left cell.
click_at $((35 + 5)) $((185 + 5))
wait_for "no unsaved mark: $(xdotool getwindowname "$win")" title_is "Glinto Level Editor 1.0 - mine - LEV03.DAT *"
click_at 387 101   # Save
wait_for "LEV03.DAT was not saved with the brick" test "$(first_cell Sets/mine/LEV03.DAT)" = 1
wait_for "the mark stays after Save" title_is "Glinto Level Editor 1.0 - mine - LEV03.DAT"

begin_case "the second deleted"
xdotool key ctrl+Up ctrl+Delete   # LEV02.DAT selected and deleted
answer_box Return "Glinto Level Editor"
wait_for "LEV03.DAT is still there: $(ls Sets/mine)" test ! -e Sets/mine/LEV03.DAT
# The title names the level in the edit area, which is LEV02.DAT now.
wait_for "the title does not follow the loaded level: $(xdotool getwindowname "$win")" \
  title_is "Glinto Level Editor 1.0 - mine - LEV02.DAT"
[[ $(first_cell Sets/mine/LEV02.DAT) == 1 ]] || fail "LEV02.DAT is not the third level"
[[ $(first_cell Sets/mine/LEV01.DAT) == 0 ]] || fail "LEV01.DAT changed"
[[ -z $(ls -A Sets | grep -v '^mine$') ]] || fail "something was left beside the set: $(ls -A Sets)"

begin_case "a title typed in place"
click_at $((531 + 97)) $((332 + 8))   # the level title field
xdotool type --delay 40 "Top Left"
xdotool key Return
wait_for "the title is not in set.txt: $(cat Sets/mine/set.txt)" grep -qx "Level02=Top Left" Sets/mine/set.txt
grep -qx "Title=My Own" Sets/mine/set.txt || fail "the set's title is gone: $(cat Sets/mine/set.txt)"
shot "$win"
[[ -n ${E2E_KEEP_SHOT:-} ]] && convert "$WORK/shot.png" -crop "733x387+$WIN_X+$WIN_Y" +repage "$E2E_KEEP_SHOT"
# The list shows the number and the title: yellow text in its second row.
colour_above 20 531 181 194 14 ffff00 || fail "the list's second row shows no text"

begin_case "typing over a field reached by Tab"
click_at $((531 + 97)) $((50 + 8))   # the author field
xdotool type --delay 40 "A. Tester"
xdotool key Return
wait_for "the author is not in set.txt: $(cat Sets/mine/set.txt)" grep -qx "Author=A. Tester" Sets/mine/set.txt
# Return left the keys with the edit area: Tab steps on to the palette,
# the set's title, then the author, whose text it shows selected.
xdotool key Tab Tab Tab
sleep 0.3
xdotool type --delay 40 "zed"
xdotool key Return
wait_for "the author typed over is not in set.txt: $(cat Sets/mine/set.txt)" grep -qx "Author=zed" Sets/mine/set.txt
grep -q "Tester" Sets/mine/set.txt && fail "the old text stayed: $(cat Sets/mine/set.txt)"
# A text longer than the field scrolls: the caret stays inside it.
click_at $((531 + 97)) $((130 + 8))   # the licence field
xdotool type --delay 20 "Creative Commons Attribution-ShareAlike"
sleep 0.3
shot "$win"
# The text reaches the field's right end, where the caret stands, and
# stops short of its 2-pixel margin: what is wider is scrolled out on the left.
[[ $(count_colour $((531 + 150)) 131 42 14 000000) -gt 10 ]] || fail "no text at the right of the licence field"
[[ $(count_colour $((531 + 192)) 131 2 14 000000) -eq 0 ]] || fail "the licence runs into its field's margin"
[[ $(count_colour $((531 + 2)) 131 20 14 000000) -gt 5 ]] || fail "no text at the left of the licence field"
xdotool key Return
wait_for "the licence is not in set.txt: $(cat Sets/mine/set.txt)" \
  grep -qx "License=Creative Commons Attribution-ShareAlike" Sets/mine/set.txt

xdotool key Escape
wait_exit "$APP_PID" || fail "Esc did not end the editor"
APP_PID=

begin_case "--export, then --import"
./Editor --export mine "$WORK/mine.glinto" >"$WORK/export.txt" 2>"$WORK/err.txt" || fail "--export failed"
[[ $(cat "$WORK/export.txt") == "$WORK/mine.glinto" ]] || fail "--export said: $(cat "$WORK/export.txt")"
# Level 1 holds no brick to clear: the checker cannot prove it, and says so.
grep -q "level 1 is not proven completable\|levels 1 and 2 are not proven completable\|level 1 cannot be cleared" "$WORK/err.txt" ||
  fail "no warning of the unproven level: $(cat "$WORK/err.txt")"
# Once more: the file is there now, and only --force replaces it.
touch -d '2000-01-01' "$WORK/mine.glinto"
status=0
./Editor --export mine "$WORK/mine.glinto" >"$WORK/export.txt" 2>"$WORK/err.txt" || status=$?
((status == 1)) || fail "--export over an existing file ended with $status, not 1"
grep -q "is there already; give --force" "$WORK/err.txt" || fail "the refusal does not say why: $(cat "$WORK/err.txt")"
[[ $(stat -c %Y "$WORK/mine.glinto") == $(date -d 2000-01-01 +%s) ]] || fail "the existing file was written"
./Editor --export mine "$WORK/mine.glinto" --force >"$WORK/export.txt" 2>"$WORK/err.txt" || fail "--export --force failed"
[[ $(stat -c %Y "$WORK/mine.glinto") != $(date -d 2000-01-01 +%s) ]] ||
  fail "--force did not replace the file"
other=$(make_folder)
(cd "$other" && ./Glinto --import "$WORK/mine.glinto") >"$WORK/import.txt" 2>&1 || fail "--import: $(cat "$WORK/import.txt")"
for f in LEV01.DAT LEV02.DAT set.txt; do
  cmp -s "Sets/mine/$f" "$other/Sets/mine/$f" || fail "$f differs after export and import"
done
[[ $(ls "$other/Sets/mine") == $(ls Sets/mine) ]] || fail "other files: $(ls "$other/Sets/mine")"
echo "PASS"
