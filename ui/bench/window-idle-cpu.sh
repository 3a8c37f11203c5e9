#!/usr/bin/env bash
# The window's processor cost with the Play view open (its glow borders on screen), on a private
# X server with a window manager: the launcher and its web-view processes, SPELL_S seconds each,
# first while the pointer moves over the window every 2 s (the glow running), then left alone
# (the glow at rest), then minimised. Prints the share of one core used in each spell.
#   bash ui/bench/window-idle-cpu.sh [launcher binary]
# Given a second launcher (the baseline, e.g. one built from an earlier commit by
# ui/bench/build-baseline.sh), it measures the spell with the pointer moving for both in the same
# run instead: ROUNDS rounds (2 unless set), each starting both launchers one after the other on
# a private X server of their own, the order alternating between rounds; prints every figure, the
# means and the launcher's share of the baseline, and saves a screenshot of each window halfway
# through its spell, and both side by side, into SHOTS (out/window-idle-cpu unless set).
#   bash ui/bench/window-idle-cpu.sh <launcher binary> <baseline launcher binary>
# Needs Xvfb, openbox, xdotool and xwininfo (and ImageMagick's import and convert for the
# screenshots); uses a throw-away home.
set -euo pipefail
cd "$(dirname "$0")/../.."
spell="${SPELL_S:-30}"

# --one <binary> <screenshot or "">: one launcher, the pointer-moving spell only; prints the share.
if [ "${1:-}" = --one ]; then
  one=1
  bin=$2
  shot=${3:-}
else
  one=""
  bin="${1:-}"
  baseline="${2:-}"
  if [ -z "$bin" ]; then
    for candidate in out/release/src/shell/ostrel out/test/src/shell/ostrel; do
      if [ -x "$candidate" ]; then bin="$candidate"; break; fi
    done
  fi
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "window-idle-cpu: no launcher binary; build it first" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "window-idle-cpu: $tool is missing" >&2; exit 1; }
done

if [ -z "$one" ] && [ -n "${baseline:-}" ]; then
  [ -x "$baseline" ] || { echo "window-idle-cpu: the baseline $baseline is not a program" >&2; exit 1; }
  rounds="${ROUNDS:-2}"
  shots="${SHOTS:-out/window-idle-cpu}"
  mkdir -p "$shots"
  self="$0"
  new_sum=0; base_sum=0
  echo "window-idle-cpu: Play view, pointer moving over the window (glow running), ${spell} s per spell, ${rounds} rounds"
  echo "  launcher: $bin"
  echo "  baseline: $baseline"
  for round in $(seq 1 "$rounds"); do
    # The order alternates, so that neither side always meets the machine as the other left it.
    if [ $((round % 2)) -eq 1 ]; then order="baseline launcher"; else order="launcher baseline"; fi
    for side in $order; do
      if [ "$side" = baseline ]; then b=$baseline; else b=$bin; fi
      shot=""
      [ "$round" -eq 1 ] && shot="$shots/$side.png"
      figure=$(bash "$self" --one "$b" "$shot")
      echo "  round $round, $side: $figure %"
      if [ "$side" = baseline ]; then base_sum=$(awk -v a="$base_sum" -v b="$figure" 'BEGIN { print a + b }')
      else new_sum=$(awk -v a="$new_sum" -v b="$figure" 'BEGIN { print a + b }'); fi
    done
  done
  awk -v n="$new_sum" -v b="$base_sum" -v r="$rounds" 'BEGIN {
    printf "  mean: launcher %.2f %%, baseline %.2f %%; the launcher uses %.0f %% of the baseline'"'"'s share\n", n / r, b / r, (b > 0 ? n / b * 100 : 0) }'
  if command -v convert >/dev/null && [ -f "$shots/baseline.png" ] && [ -f "$shots/launcher.png" ]; then
    convert "$shots/baseline.png" "$shots/launcher.png" +append "$shots/side-by-side.png"
    echo "  screenshots: $shots/baseline.png, $shots/launcher.png, $shots/side-by-side.png (baseline left)"
  fi
  exit 0
fi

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
# share <seconds> [command run every 2 s] [command run once halfway]: the share of one core, in
# percent, over the spell, of the processes that lived through it (one that ends takes its ticks
# along).
share() {
  local seconds=$1 cmd="${2:-}" halfway="${3:-}" t0 t1
  ticks >"$tmp/before"; t0=$(date +%s.%N)
  local start end
  start=$(date +%s)
  end=$(( start + seconds ))
  while [ "$(date +%s)" -lt "$end" ]; do
    [ -n "$cmd" ] && eval "$cmd" >/dev/null 2>&1 || true
    if [ -n "$halfway" ] && [ "$(date +%s)" -ge $(( start + seconds / 2 )) ]; then
      eval "$halfway" >/dev/null 2>&1 || true
      halfway=""
    fi
    sleep 2
  done
  ticks >"$tmp/after"; t1=$(date +%s.%N)
  awk -v hz="$hz" -v t0="$t0" -v t1="$t1" 'NR == FNR { a[$1] = $2; next } ($1 in a) { d += $2 - a[$1] }
    END { printf "%.2f", d / hz / (t1 - t0) * 100 }' "$tmp/before" "$tmp/after"
}

sleep 10  # the page loads and boots
x=0
move='x=$(( (x + 37) % 300 )); DISPLAY="$display" xdotool mousemove --window "$window" $((400 + x)) 300'
if [ -n "$one" ]; then
  snap=""
  [ -n "$shot" ] && snap='DISPLAY="$display" import -window "$window" "png:$shot"'
  busy=$(share "$spell" "$move" "$snap")
  kill -0 "$app_pid" 2>/dev/null || { echo "window-idle-cpu: the launcher ended during the run" >&2; tail -n 20 "$tmp/launcher.log" >&2; exit 1; }
  echo "$busy"
  exit 0
fi
busy=$(share "$spell" "$move")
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
