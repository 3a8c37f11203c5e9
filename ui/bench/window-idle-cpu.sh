#!/usr/bin/env bash
# The window's processor cost with the Play view open (its glow borders on screen), on a private
# X server with a window manager: the launcher and its web-view processes, SPELL_S seconds each,
# first while the pointer moves over the window every 2 s (the glow running: the baseline), then
# left alone (the glow at rest), then minimised. Prints the share of one core used in each spell.
#   bash ui/bench/window-idle-cpu.sh [launcher binary]
# Needs Xvfb, openbox, xdotool and xwininfo; uses a throw-away home.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-}"
if [ -z "$bin" ]; then
  for candidate in out/release/src/shell/ostrel out/test/src/shell/ostrel; do
    if [ -x "$candidate" ]; then bin="$candidate"; break; fi
  done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "window-idle-cpu: no launcher binary; build it first" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "window-idle-cpu: $tool is missing" >&2; exit 1; }
done
spell="${SPELL_S:-30}"

source scripts/private-window.sh
private_window_start window-idle-cpu "$bin" wm

# "pid ticks" lines for the launcher's process group (the launcher and the web view's processes).
ticks() {
  local pid f
  for pid in $(ps -o pid= -g "$app_pid" 2>/dev/null); do
    f=$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null) || continue
    set -- $f
    echo "$pid $((${12} + ${13}))"
  done
}
hz=$(getconf CLK_TCK)
# share <seconds> [command run every 2 s]: the share of one core, in percent, over the spell, of
# the processes that lived through it (one that ends takes its ticks along).
share() {
  local seconds=$1 cmd="${2:-}" t0 t1
  ticks >"$tmp/before"; t0=$(date +%s.%N)
  local end=$(( $(date +%s) + seconds ))
  while [ "$(date +%s)" -lt "$end" ]; do
    [ -n "$cmd" ] && eval "$cmd" >/dev/null 2>&1 || true
    sleep 2
  done
  ticks >"$tmp/after"; t1=$(date +%s.%N)
  awk -v hz="$hz" -v t0="$t0" -v t1="$t1" 'NR == FNR { a[$1] = $2; next } ($1 in a) { d += $2 - a[$1] }
    END { printf "%.2f", d / hz / (t1 - t0) * 100 }' "$tmp/before" "$tmp/after"
}

sleep 10  # the page loads and boots
x=0
busy=$(share "$spell" 'x=$(( (x + 37) % 300 )); DISPLAY="$display" xdotool mousemove --window "$window" $((400 + x)) 300')
sleep 10  # past the glow's quiet spell
idle=$(share "$spell")
DISPLAY="$display" xdotool windowminimize "$window" || true
sleep 2
minimised=$(share "$spell")
procs=$(ps -o comm= -g "$app_pid" | sort | uniq -c | awk '{printf "%s%s×%s", sep, $2, $1; sep=", "}' || true)
echo "window-idle-cpu: Play view, ${spell} s each, share of one core used by the launcher and its web view"
echo "  in use (pointer moving, glow running): ${busy} %"
echo "  idle (glow at rest):                   ${idle} %"
echo "  minimised:                             ${minimised} %"
echo "  processes at the end: ${procs}"
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "window-idle-cpu: the launcher ended during the run; its last output:" >&2
  tail -n 20 "$tmp/launcher.log" >&2
  exit 1
fi
