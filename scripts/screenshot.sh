#!/usr/bin/env bash
# Starts the launcher on a private X server and saves a PNG screenshot of its window.
#   bash scripts/screenshot.sh [output.png] [launcher binary]
# Uses a throw-away home, data and runtime folder, so it never touches your own launcher data.
# The X server and the launcher (with its helpers) end with this script, however it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out/screenshot.png}"
bin="${2:-}"
if [ -z "$bin" ]; then
  for candidate in out/release/src/shell/ostrel out/test/src/shell/ostrel; do
    if [ -x "$candidate" ]; then bin="$candidate"; break; fi
  done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
  echo "screenshot: no launcher binary; build it first (bash scripts/build.sh release)" >&2
  exit 1
fi
for tool in Xvfb import xwininfo; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

tmp="$(mktemp -d)"
xvfb_pid=""; app_pid=""
# Each child leads its own process group and is killed by the kernel if this script dies
# (scripts/guarded.sh); on the way out the groups are ended here.
source scripts/procs.sh
end_group() {
  [ -n "$1" ] || return 0
  kill -TERM -- "-$1" 2>/dev/null || return 0
  for _ in $(seq 1 50); do procs_start_of "$1" || break; sleep 0.1; done
  kill -KILL -- "-$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  end_group "$app_pid"
  end_group "$xvfb_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display and writes its number to the descriptor it is given.
exec 3>"$tmp/display"
scripts/guarded.sh Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$tmp/display")"

mkdir -p "$tmp/home" "$tmp/data" "$tmp/cache" "$tmp/config" "$tmp/run"
chmod 700 "$tmp/run"
scripts/guarded.sh env -i PATH="$PATH" DISPLAY="$display" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" \
  XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
  ASAN_OPTIONS=detect_leaks=0 "$bin" >"$tmp/launcher.log" 2>&1 &
app_pid=$!

# The window is there once X knows a mapped 1200-pixel-wide window titled "Ostrel".
window=""
for _ in $(seq 1 300); do
  window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Ostrel"/ && / 1200x/ {print $1; exit}')
  if [ -n "$window" ] && DISPLAY="$display" xwininfo -id "$window" | grep -q "IsViewable"; then break; fi
  window=""
  kill -0 "$app_pid" 2>/dev/null || { echo "screenshot: the launcher ended early:" >&2; cat "$tmp/launcher.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: no window appeared" >&2; cat "$tmp/launcher.log" >&2; exit 1; }
# Let the page load and paint.
sleep "${SCREENSHOT_SETTLE:-4}"
mkdir -p "$(dirname "$out")"
DISPLAY="$display" import -window "$window" "png:$out"
echo "screenshot: saved $out"
