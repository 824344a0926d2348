#!/usr/bin/env bash
# Editor --export from a shell never replaces a file it was not told to:
# one that appears while the levels are proven (seconds after the check for
# an existing file) is left as it is, and the export fails saying so;
# --force replaces it.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
cd "$dir"

# Waits up to a generous limit for PID to end; sets STATUS to its exit status.
wait_status() {
  local pid=$1
  for _ in $(seq 1200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      STATUS=0
      wait "$pid" || STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

begin_case "a file that appears while the levels are proven"
out="$WORK/Glinto.glinto"
rm -f "$out" Proofs.txt
./Editor --export Glinto "$out" >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP_PID=$!
# The first verdict written: the check for a file is behind it, the
# proofs of the other 44 levels and the write ahead of it.
for _ in $(seq 600); do [[ -s Proofs.txt ]] && break; kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
[[ -s Proofs.txt ]] || fail "no verdict written: $(cat "$WORK/err.txt")"
printf 'not a set\n' >"$out"
wait_status "$APP_PID" || fail "--export did not end"
APP_PID=
echo "status $STATUS: $(cat "$WORK/err.txt")"
[[ $STATUS -eq 1 ]] || fail "--export ended with status $STATUS"
[[ $(cat "$out") == "not a set" ]] || fail "--export replaced the file that appeared"
grep -q "appeared meanwhile; nothing was replaced" "$WORK/err.txt" || fail "the line does not say why: $(cat "$WORK/err.txt")"
[[ -z $(find "$WORK" -maxdepth 1 -name '.Glinto.glinto.export-*') ]] || fail "a hidden file was left behind"

begin_case "--force replaces it"
./Editor --export Glinto "$out" --force >"$WORK/out.txt" 2>"$WORK/err.txt" || fail "--force: $(cat "$WORK/err.txt")"
[[ $(head -c 2 "$out") == PK ]] || fail "--force did not write the set"
[[ $(cat "$WORK/out.txt") == "$out" ]] || fail "--force: the path is not printed: $(cat "$WORK/out.txt")"
echo PASS
