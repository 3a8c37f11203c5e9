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

source scripts/private-window.sh
private_window_start screenshot "$bin"
# Let the page load and paint.
sleep "${SCREENSHOT_SETTLE:-4}"
mkdir -p "$(dirname "$out")"
DISPLAY="$display" import -window "$window" "png:$out"
echo "screenshot: saved $out"
