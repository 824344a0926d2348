#!/usr/bin/env bash
# The game's threads as the scheduler sees them, run as an unprivileged user
# (a process that lowers a thread's priority cannot raise it again; root could
# and would hide it): the thread that takes the window system's events
# ("display") runs at the program's own priority, as do all other threads of
# ours; only the GL driver's workers (llvmpipe under Xvfb) run lower, by 10.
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
# Driver threads without a name of their own carry the name of the thread
# that started them: of the threads named "display" one is ours.
[[ $(grep -c "^display|$own$" "$WORK/threads.txt") -eq 1 ]] ||
  fail "not one display thread at the program's priority ($own): $(tr '\n' ' ' <"$WORK/threads.txt")"
lowered=0
while IFS='|' read -r name nice; do
  if [[ $name == display && $nice -eq $own ]]; then
    continue
  elif [[ $name == llvmpipe* || $name == display ]]; then
    [[ $nice -eq $((own + 10)) ]] || fail "driver thread $name runs at $nice, not $((own + 10))"
    lowered=$((lowered + 1))
  else
    [[ $nice -eq $own ]] || fail "thread $name runs at $nice, not the program's $own: $(tr "\n" " " <"$WORK/threads.txt")"
  fi
done <"$WORK/threads.txt"
echo "threads: $(tr '\n' ' ' <"$WORK/threads.txt") (driver threads lowered: $lowered)"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 30 || fail "the game did not end on SIGTERM"
APP_PID=
echo "PASS"
