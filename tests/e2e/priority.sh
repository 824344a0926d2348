#!/usr/bin/env bash
# The game's threads as the scheduler sees them, run as an unprivileged user
# (a process that lowers a thread's priority cannot raise it again; root could
# and would hide it): the thread that takes the window system's events
# ("display") runs at the program's own priority, and so does every other
# thread, the GL driver's workers (llvmpipe under Xvfb) included: the display
# thread waits for them in each present. Only the proofs of level sets, which
# may wait, run lower.
source "$(dirname "$0")/lib.sh"
dir=$(make_folder)
chmod a+rx "$WORK"
chmod -R a+rwX "$dir"
cd "$dir"
start_x
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || fail "setpriv is missing (util-linux)"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_user[@]}" env HOME="$dir" SDL_AUDIODRIVER=dummy ./Glinto --windowed >"$WORK/err.txt" 2>&1 &
APP_PID=$!
wait_main_window 640x480 >/dev/null || fail "no game window: $(cat "$WORK/err.txt")"
[[ $(stat -c %U "/proc/$APP_PID") != root || ${#as_user[@]} -eq 0 ]] || fail "the game runs as root"

# name|nice of each thread; the name may hold spaces, so fields count after ')'.
threads() {
  local t
  for t in /proc/"$APP_PID"/task/*; do
    echo "$(cat "$t/comm")|$(sed 's/^.*) //' "$t/stat" | awk '{ print $17 }')"
  done
}
threads >"$WORK/threads.txt"
own=$(sed 's/^.*) //' "/proc/$APP_PID/stat" | awk '{ print $17 }')
while IFS='|' read -r name nice; do
  # The proofs of the level sets' levels may wait: they run below the game.
  if [[ $name == proofs ]]; then
    [[ $nice -gt $own ]] || fail "the proofs thread runs at $nice, not below the program's $own"
    continue
  fi
  [[ $nice -eq $own ]] || fail "thread $name runs at $nice, not the program's $own: $(tr '\n' ' ' <"$WORK/threads.txt")"
done <"$WORK/threads.txt"
grep -q "^display|" "$WORK/threads.txt" || fail "no display thread: $(tr '\n' ' ' <"$WORK/threads.txt")"
echo "threads: $(tr '\n' ' ' <"$WORK/threads.txt")"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "the game did not end on SIGTERM"
APP_PID=
echo "PASS"
