# Sourced by scripts that show the launcher's window on a private X server (the screenshot and the
# window's idle benchmark). `private_window_start NAME BIN [wm]` starts Xvfb (with openbox when the
# third word is "wm") and the launcher in a throw-away home, data and runtime folder, waits for its
# window and sets `display`, `window`, `app_pid` and `tmp`. The X server, the window manager and
# the launcher (with its helpers) end with the calling script, however it ends.
source scripts/procs.sh
tmp="$(mktemp -d)"
xvfb_pid=""; wm_pid=""; app_pid=""; display=""; window=""
# Each child leads its own process group and is killed by the kernel if the script dies
# (scripts/guarded.sh); on the way out the groups are ended here.
end_group() {
  [ -n "$1" ] || return 0
  kill -TERM -- "-$1" 2>/dev/null || return 0
  for _ in $(seq 1 50); do procs_start_of "$1" || break; sleep 0.1; done
  kill -KILL -- "-$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
private_window_cleanup() {
  end_group "$app_pid"
  end_group "$wm_pid"
  end_group "$xvfb_pid"
  rm -rf "$tmp"
}
trap private_window_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

private_window_start() {
  local name=$1 bin=$2 wm="${3:-}"
  # Xvfb picks a free display and writes its number to the descriptor it is given.
  exec 3>"$tmp/display"
  scripts/guarded.sh Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  display=":$(head -n1 "$tmp/display")"
  if [ "$wm" = wm ]; then
    DISPLAY="$display" scripts/guarded.sh openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
  fi

  mkdir -p "$tmp/home" "$tmp/data" "$tmp/cache" "$tmp/config" "$tmp/run"
  chmod 700 "$tmp/run"
  scripts/guarded.sh env -i PATH="$PATH" DISPLAY="$display" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" \
    XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
    ASAN_OPTIONS=detect_leaks=0 "$bin" >"$tmp/launcher.log" 2>&1 &
  app_pid=$!

  # The window is there once X knows a mapped 1200-pixel-wide window titled "Ostrel".
  window=""
  for _ in $(seq 1 600); do
    window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | awk '/"Ostrel"/ && / 1200x/ && !w {w = $1} END {print w}' || true)
    if [ -n "$window" ] && DISPLAY="$display" xwininfo -id "$window" | grep -q "IsViewable"; then return 0; fi
    window=""
    kill -0 "$app_pid" 2>/dev/null || { echo "$name: the launcher ended early:" >&2; cat "$tmp/launcher.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "$name: no window appeared" >&2; cat "$tmp/launcher.log" >&2; exit 1
}
