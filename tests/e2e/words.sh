#!/usr/bin/env bash
# What a German, French or Spanish player reads outside the windows: the
# reason a shared set is refused, the settings file's warnings, and --help
# laid out by the columns a terminal shows.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

begin_case "a shared set without a title is refused in German"
python3 - "$WORK/untitled.glinto" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("set.txt", "Author=Someone\n")
    z.writestr("LEV01.DAT", bytes(86))
PY
LANGUAGE=de ./Glinto --import "$WORK/untitled.glinto" >"$WORK/out.txt" 2>"$WORK/err.txt" && fail "a set without a title was imported"
grep -q "untitled.glinto: set.txt hat keinen Title" "$WORK/err.txt" || fail "not the German reason: $(cat "$WORK/err.txt")"
[[ -e Sets/untitled ]] && fail "the refused set was unpacked"
LANGUAGE=fr ./Glinto --import "$WORK/untitled.glinto" 2>"$WORK/err.txt" && fail "imported in French"
grep -q "set.txt n’a pas de Title" "$WORK/err.txt" || fail "not the French reason: $(cat "$WORK/err.txt")"

begin_case "the settings file's warnings in Spanish"
printf 'volume=11\nkey-pause=M\n' >Settings.txt
LANGUAGE=es ./Glinto --help 2>"$WORK/err.txt" >/dev/null || fail "--help failed"
grep -q "la línea 1 no se entiende; se ignora esa línea" "$WORK/err.txt" || fail "$(cat "$WORK/err.txt")"
grep -q "la línea 2 asigna M a «pausa», pero M conserva su propio uso" "$WORK/err.txt" || fail "$(cat "$WORK/err.txt")"
rm Settings.txt

begin_case "--help columns, counted as a terminal shows them"
# The text of each list starts in one column, past its longest label; the
# labels' umlauts and accents take one column each.
for lang in de fr es; do
  for program in Glinto Editor; do
    LANGUAGE=$lang ./$program --help >"$WORK/help.txt" || fail "$program --help ($lang)"
    python3 - "$WORK/help.txt" "$program $lang" <<'PY' || fail "$program in $lang: columns differ"
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
# An entry of a list: two spaces, a label, two spaces or more, its text.
# The entries of one list (lines in a row, wrapped lines between them) must
# start their texts in one column; every line fits 79 columns.
entry = re.compile(r"^  (\S.*?\S|\S)( {2,})\S")
bad = False
group = []
for line in lines + [""]:
    m = entry.match(line)
    if m and not m.group(1).startswith("-") and not m.group(1).startswith("FILE"):
        group.append((line, len(m.group(1)) + len(m.group(2)) + 2))
    elif not line.startswith("    "):
        if len({c for _, c in group}) > 1:
            print(sys.argv[2], "texts start in different columns:", *[l for l, _ in group], sep="\n")
            bad = True
        group = []
    if len(line) > 79:
        print(sys.argv[2], "wider than 79:", line)
        bad = True
sys.exit(1 if bad else 0)
PY
  done
done
LANGUAGE=de ./Glinto --help | grep -q "^  Steuerkreuz, linker Stick  " || fail "the pad's longest label runs into its text"
LANGUAGE=de ./Glinto --help | grep -q "Glinto \[Optionen\] \[--set NAME" || fail "[options] is not German"
# Beside the folder it speaks of, wrapped as the words come.
LANGUAGE=fr ./Editor --help | tr -s ' \n' ' ' | grep -q "Levels (lancé sur place.: Enregistrer écrit dans ce dossier)" ||
  fail "the editor's note on running in place is not in French"
echo "PASS"
