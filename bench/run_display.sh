#!/usr/bin/env bash
# Display benchmark. In a fresh Xvfb screen (1920 x 1080 x 24) it measures
#   - Glinto for 10 s on its menu, then 10 s in a game at Super speed, and
#     10 s more of a Super game while it proves a level set in the background,
#   - present_floor (a bare SDL loop presenting one fixed picture) for 10 s
#     at the same frame spacing,
# and prints for each the CPU time over wall time and the peak resident
# memory, and the game's tick spacing, next to the targets.
#
# With --check it only checks that everything it needs is there, and says so.
#
# Environment:
#   BUILD_DIR        build tree holding bin/Glinto and bench/display/present_floor
#                    (default: <repo>/build)
#   BENCH_SECONDS    length of each measured phase (default 10)
#   GLINTO_TICK_LOG  file the game writes one line per game tick into (its Ticks() value);
#                    default: a temporary file
#   FLOOR_INTERVAL   present_floor's frame spacing in ms (default: the host's own, from the display rate)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bin=$build/bin
floor=$build/bench/display/present_floor
secs=${BENCH_SECONDS:-10}
die() { echo "run_display: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo xdpyinfo; do
  command -v "$tool" >/dev/null || die "$tool is missing (packages xvfb, xdotool, x11-utils)"
done
[ -x "$floor" ] || die "no $floor: build first (cmake --build $build)"
if [ "${1:-}" = --check ]; then
  [ -x "$bin/Glinto" ] || die "no $bin/Glinto: build first (cmake --build $build)"
  echo "run_display: ready ($bin/Glinto, $floor)"
  exit 0
fi

work=$(mktemp -d /tmp/glinto-bench.XXXXXX)
tick_log=${GLINTO_TICK_LOG:-$work/ticks.log}
clk=$(getconf CLK_TCK)
xvfb_pid="" game_pid="" floor_pid=""

cleanup() {
  for p in $game_pid $floor_pid; do kill "$p" 2>/dev/null || true; done
  sleep 0.3
  for p in $game_pid $floor_pid; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT


# ---- the X server -------------------------------------------------------------
display=""
for n in $(seq 99 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || die "no free X display between :99 and :199"
# -noreset: a reset when the last client leaves (xdpyinfo below) would drop
# the game's connection if it arrived at that moment.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || die "Xvfb did not start on $display: $(cat "$work/xvfb.log")"

# ---- measuring a process ------------------------------------------------------
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# utime + stime in clock ticks; the command name may hold spaces, so count after ')'.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Running, and not a child that has ended but is not yet waited for.
alive() {
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
# SDL turns SIGTERM into a close request, so the program shuts down normally.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do alive "$1" || break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Per-thread CPU ticks as "name ticks" lines, threads of one name summed.
thread_ticks() {
  local t
  for t in /proc/"$1"/task/*; do
    { read -r line <"$t/stat"; } 2>/dev/null || continue
    name=${line#*(}; name=${name%)*}
    echo "${name// /_} $(echo "${line##*) }" | awk '{ print $12 + $13 }')"
  done | awk '{ s[$1] += $2 } END { for (n in s) print n, s[n] }' | sort
}

# measure PID SECONDS NAME -> "cpu_share peak_mb"; the per-thread split of the
# CPU time goes to $work/NAME.threads
measure() {
  local pid=$1 s=$2 name=$3 c0 c1 w0 w1
  thread_ticks "$pid" >"$work/$name.t0"
  c0=$(cpu_ticks "$pid"); w0=$(now_ms)
  sleep "$s"
  alive "$pid" || die "process $pid ended while being measured"
  c1=$(cpu_ticks "$pid"); w1=$(now_ms)
  thread_ticks "$pid" >"$work/$name.t1"
  join -a 2 -e 0 -o 2.1,1.2,2.2 "$work/$name.t0" "$work/$name.t1" |
    awk -v hz="$clk" -v w="$((w1 - w0))" '{ d = ($3 - $2) / hz / (w / 1000); if (d >= 0.0005) printf "%s %.3f, ", $1, d }' |
    sed 's/, $//' >"$work/$name.threads"
  awk -v c="$((c1 - c0))" -v hz="$clk" -v w="$((w1 - w0))" -v kb="$(peak_kb "$pid")" \
    'BEGIN { printf "%.3f %.1f\n", (c / hz) / (w / 1000), kb / 1024 }'
}

# wait_window PID -> the X window of that process
wait_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    alive "$1" || return 1
    sleep 0.1
  done
  return 1
}

# hold KEY in the focused window long enough for a polling program to see it
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.25; }

load_before=$(cut -d' ' -f1 /proc/loadavg)

# ---- the game ----------------------------------------------------------------
# Spacing of consecutive ticks in a tick log: "n mean p99 worst long". Waits
# that are part of the game's own flow (level start, lost life, bonus tally)
# show as long gaps; they are counted apart so the figure is about the loop.
tick_stats() {
  awk -v gap=100 '
    NR > 1 { d = $1 - prev; if (d < 0) d += 4294967296
             if (d > gap) print "long"; else print d }
    { prev = $1 }' "$1" | sort -n | awk '
    $1 == "long" { long++; next }
    { s[++n] = $1; sum += $1 }
    END {
      if (n == 0) { print "none"; exit }
      k = int(0.99 * n); if (k < 0.99 * n) k++; if (k < 1) k = 1
      printf "%d %.3f %d %d %d\n", n, sum / n, s[k], s[n], long + 0
    }'
}

# run_game KEY LABEL FOLDER LOG: the game in FOLDER on its menu (only for the
# first run) and in a Super game; its tick spacing into ticks_<KEY>.
game_rows=()
declare -A tick_rows
run_game() {
  local key=$1 label=$2 folder=$3 log=$4
  rm -f "$log"
  (cd "$folder" && exec env GLINTO_TICK_LOG="$log" ./Glinto >"$work/glinto.out" 2>"$work/glinto.err") &
  game_pid=$!
  # The display-mode question comes first; SDL's message boxes carry no pid
  # and no class, so look for the box by its title among the top windows.
  box=""
  for _ in $(seq 100); do
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"Glinto": \(\)/ && !box { box = $1 } END { print box }')
    [ -n "$box" ] && break
    alive "$game_pid" || die "Glinto ended at start-up: $(cat "$work/glinto.err")"
    sleep 0.1
  done
  [ -n "$box" ] || die "the display-mode question did not appear"
  xdotool windowfocus --sync "$box" key Return   # No: windowed, display mode unchanged
  win=$(wait_window "$game_pid") || die "Glinto's window did not appear: $(cat "$work/glinto.err")"
  xdotool windowfocus --sync "$win"
  sleep 1
  if [ "$key" = plain ]; then
    read -r menu_cpu menu_mb < <(measure "$game_pid" "$secs" menu)
    game_rows+=("Glinto, menu|$menu_cpu|$menu_mb|menu")
  fi

  # Normal -> Fast -> Super, start, and hold Down through the level starts.
  tap space
  tap space
  tap Return
  xdotool keydown Down
  sleep 1
  read -r play_cpu play_mb < <(measure "$game_pid" "$secs" "play_$key")
  xdotool keyup Down
  game_rows+=("$label|$play_cpu|$play_mb|play_$key")
  stop "$game_pid"
  game_pid=""
  if [ -s "$log" ]; then tick_rows[$key]=$(tick_stats "$log"); else tick_rows[$key]=missing; fi
}

if [ -x "$bin/Glinto" ]; then
  run_game plain "Glinto, Super game" "$bin" "$tick_log"
  # The same with the background proofs at work: a copy of the program
  # beside a set of the hardest shipped levels that no proof has seen yet.
  proof_dir=$work/proving
  abs_bin=$(cd "$bin" && pwd)
  mkdir -p "$proof_dir/Sets/hard"
  cp "$bin/Glinto" "$proof_dir/"
  for f in Levels Wavs Pictures Fonts; do [ -e "$abs_bin/$f" ] && ln -s "$abs_bin/$f" "$proof_dir/$f"; done
  for n in 39 40 41 42 43 44 45; do cp "$bin/Levels/LEV$n.DAT" "$proof_dir/Sets/hard/LEV$(printf %02d $((n - 38))).DAT"; done
  printf 'Title=Hard ones\n' >"$proof_dir/Sets/hard/set.txt"
  run_game proving "Glinto, Super, proving" "$proof_dir" "$work/ticks-proving.log"
fi

# ---- the floor ----------------------------------------------------------------
floor_args=(--seconds 0)
[ -n "${FLOOR_INTERVAL:-}" ] && floor_args+=(--interval "$FLOOR_INTERVAL")
"$floor" "${floor_args[@]}" >"$work/floor.out" 2>&1 &
floor_pid=$!
wait_window "$floor_pid" >/dev/null || die "present_floor's window did not appear: $(cat "$work/floor.out")"
sleep 1
read -r floor_cpu floor_mb < <(measure "$floor_pid" "$secs" floor)
stop "$floor_pid"
floor_pid=""

# ---- report -------------------------------------------------------------------
echo "Display benchmark on Xvfb $display (1920x1080x24), ${secs} s per phase," \
  "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after on $(nproc) cores"
echo "(other busy processes on the machine lengthen tick spacing; compare runs on a quiet machine)"
sed 's/^/  /' "$work/floor.out"
printf '%-22s %12s %12s\n' "" "CPU / wall" "peak RSS"
printf '%-22s %12s %9s MB\n' "present_floor" "$floor_cpu" "$floor_mb"
printf '%-22s   threads: %s\n' "" "$(cat "$work/floor.threads")"
for row in "${game_rows[@]}"; do
  IFS='|' read -r name cpu mb key <<<"$row"
  printf '%-22s %12s %9s MB\n' "$name" "$cpu" "$mb"
  printf '%-22s   threads: %s\n' "" "$(cat "$work/$key.threads")"
done

verdict() { if awk "BEGIN { exit !($1) }"; then echo "ok"; else echo "MISSED"; fi; }
if [ ${#game_rows[@]} -eq 0 ]; then
  echo "No $bin/Glinto: the floor alone was measured."
else
  echo "Targets:"
  for row in "${game_rows[@]}"; do
    IFS='|' read -r name cpu mb _ <<<"$row"
    printf '  %-20s CPU %s <= 1.25 x floor (%s): %s\n' "$name" "$cpu" \
      "$(awk -v f="$floor_cpu" 'BEGIN { printf "%.3f", 1.25 * f }')" \
      "$(verdict "$cpu <= 1.25 * $floor_cpu")"
    printf '  %-20s peak %s MB <= floor + 25 MB (%s): %s\n' "$name" "$mb" \
      "$(awk -v f="$floor_mb" 'BEGIN { printf "%.1f", f + 25 }')" \
      "$(verdict "$mb <= $floor_mb + 25")"
  done
  for key in plain proving; do
    row=${tick_rows[$key]:-missing}
    what="tick spacing"
    [ "$key" = proving ] && what="tick spacing while the levels of a set are proven in the background"
    if [ "$row" = "missing" ]; then
      echo "  $what: no tick log (the game wrote none)"
    elif [ "$row" = "none" ]; then
      echo "  $what: the tick log holds fewer than two close ticks"
    else
      read -r n mean p99 worst long <<<"$row"
      echo "  $what over $n intervals ($long gaps > 100 ms of the game's own waits left out; longest counted: $worst ms):"
      printf '    mean %s ms within 3%% of 5 ms: %s\n' "$mean" "$(verdict "$mean >= 4.85 && $mean <= 5.15")"
      printf '    99th percentile %s ms <= 7 ms: %s\n' "$p99" "$(verdict "$p99 <= 7")"
    fi
  done
fi
