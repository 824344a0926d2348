#!/usr/bin/env bash
# The game in the player's language: --help of both programs and the menu's
# scrolling help line in German with LANGUAGE=de, also where LANG names a
# locale that was never generated; C asked for outright stays English.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

begin_case "--help in German"
for program in Glinto Editor; do
  LANGUAGE=de ./$program --help >"$WORK/help.txt" 2>"$WORK/err.txt" || fail "$program --help failed"
  head -n1 "$WORK/help.txt" | grep -qx "Aufruf: $program .*" || fail "$program: $(head -n1 "$WORK/help.txt")"
  grep -qx "Optionen:" "$WORK/help.txt" || fail "$program --help has no German options heading"
  grep -qx "  -h, --help       diese Hilfe zeigen und enden" "$WORK/help.txt" || fail "$program: -h is not explained in German"
  grep -qx "Dateien dieser Kopie:" "$WORK/help.txt" || fail "$program: the files are not listed in German"
  # The usage lines stand under the program's name after the longer word.
  grep -qx "        $program -h | --help | --version" "$WORK/help.txt" || fail "$program: usage lines not aligned"
  # Characters, not bytes: an umlaut takes one column.
  while IFS= read -r line; do
    ((${#line} <= 79)) || fail "$program: a German --help line is wider than 79: $line"
  done <"$WORK/help.txt"
done
grep -qx "Gamepad-Tasten:" "$WORK/help.txt" && fail "the editor's help names the gamepad"
LANGUAGE=de ./Glinto --help | grep -qx "Gamepad-Tasten:" || fail "the game's pad buttons are not in German"

begin_case "the language from the environment"
check_language() {  # want, then the environment
  local want=$1 first
  shift
  first=$(env "$@" ./Glinto --help | head -n1)
  [[ $first == "$want Glinto "* ]] || fail "with $*: '$first', not '$want'"
}
check_language "Aufruf:" LANGUAGE=de
check_language "Aufruf:" LANG=de_DE.UTF-8          # never generated here: falls back to C.UTF-8
check_language $'Usage\u00a0:' LANG=fr_FR.UTF-8 LANGUAGE=   # French sets a no-break space before a colon
check_language "Uso:" LC_ALL=es_ES.UTF-8 LANG=de_DE.UTF-8
check_language "Uso:" LANGUAGE=es:de LANG=fr_FR.UTF-8
check_language "Usage:" LANG=C LANGUAGE=de            # C asked for outright
check_language "Usage:" LANGUAGE=it                  # a language we do not ship
LANGUAGE=de ./Glinto --no-such-option 2>"$WORK/err.txt" && fail "a wrong option passed"
[[ $(head -n1 "$WORK/err.txt") == "Glinto: unbekannte Option '--no-such-option'" ]] || fail "$(head -n1 "$WORK/err.txt")"

begin_case "the menu's help line in German"
start_x
export LANGUAGE=de
start_game_on_menu
# The key names are drawn in grey-white over the yellow descriptions, in
# characters 11 pixels apart. Whole on the screen, the German ones are
# [Links/Rechts] (about 148 pixels of ink), [Hoch] (60), [Runter] (82), [R]
# and [Q] (27); the English ones [Left/Right] (126), [Up] (38), [Down] (60).
# Shots are taken until one shows a name only German has; one only English
# has fails. The line comes round again about every 50 seconds.
key_widths() {  # the ink widths of the key names whole in the playfield
  convert "$WORK/shot.png" -crop "256x18+$((WIN_X + 192))+$((WIN_Y + 121 + 70))" +repage -depth 8 txt:- |
    awk -F'[,: ()]+' 'NR > 1 {
        r = $3; g = $4; b = $5
        d1 = r - g; d2 = g - b; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2
        if (d1 <= 16 && d2 <= 16 && r >= 80) grey[$1]++
      }
      END {
        # Runs of columns holding grey ink (a star is a single pixel), with
        # gaps of up to 8 pixels inside a run (between letters).
        start = -1
        for (x = 0; x <= 257; x++) {
          if (grey[x] >= 2) { if (start < 0) start = x; last = x }
          else if (start >= 0 && x - last > 8) {
            if (start > 0 && last < 255) print last - start + 1
            start = -1
          }
        }
      }'
}
deadline=$((SECONDS + 180))
seen=
while [[ -z $seen ]] && ((SECONDS < deadline)); do
  shot "$main"
  for w in $(key_widths); do
    if ((w >= 32 && w <= 44)) || ((w >= 118 && w <= 132)); then
      cp "$WORK/shot.png" "/tmp/glinto-e2e-language-english.png"
      fail "a key name $w pixels wide, as only the English line has"
    fi
    ((w >= 76 && w <= 90)) || ((w >= 140 && w <= 160)) && seen=$w
  done
done
[[ -n $seen ]] || fail "no key name of the German help line was seen whole"
echo "a German key name seen whole: $seen pixels"
