# Processes a test run starts, and the last sweep of any that outlive it. Sourced by the test
# script, scripts/guarded.sh and their tests.
#
# The run exports OSTREL_TEST_RUN (an id of its own, which every process it starts inherits in
# its environment) and OSTREL_TEST_PIDS (a file). Whatever starts a child for a test appends
# "PID START" to that file, START being the start time from /proc/PID/stat, so that a later
# process that got the same pid is never mistaken for ours. Nothing here goes by program name.

# Sets PROCS_START to the start time of process $1 (field 22 of /proc/PID/stat, counted after
# the command name, which may hold spaces), PROCS_PPID and PROCS_PGID; false when there is no
# such process or it has ended already (a zombie waiting to be reaped).
procs_start_of() {
  PROCS_START=""
  local stat rest
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
  rest=${stat##*) }
  local -a f
  read -ra f <<<"$rest"
  PROCS_START=${f[19]:-}
  PROCS_PGID=${f[2]:-}
  PROCS_PPID=${f[1]:-}
  [ -n "$PROCS_START" ] && [ "${f[0]}" != Z ] && [ "${f[0]}" != X ]
}

# Appends process $1 (default: this shell) to $OSTREL_TEST_PIDS, when the run keeps one.
procs_record() {
  local pid=${1:-$$}
  [ -n "${OSTREL_TEST_PIDS:-}" ] || return 0
  procs_start_of "$pid" || return 0
  printf '%s %s\n' "$pid" "$PROCS_START" >> "$OSTREL_TEST_PIDS"
}

# True when process $1 carries OSTREL_TEST_RUN=$2 in the environment it started with.
procs_has_run() {
  local var
  { while IFS= read -r -d '' var; do
      [ "$var" = "OSTREL_TEST_RUN=$2" ] && return 0
    done < "/proc/$1/environ"; } 2>/dev/null
  return 1
}

# Starts bookkeeping for a run: a fresh id, the pid file $1 (emptied), and the list of processes
# that exist now, to compare with at the end.
procs_begin() {
  export OSTREL_TEST_RUN="run-$(date +%s)-$$-$RANDOM"
  export OSTREL_TEST_PIDS="$1"
  : > "$OSTREL_TEST_PIDS"
  PROCS_BEFORE=" "
  local dir pid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    procs_start_of "$pid" && PROCS_BEFORE+="$pid:$PROCS_START "
  done
}

# True when process $1 is this shell or one of its live descendants (the check's own helpers).
procs_is_ours_now() {
  local pid=$1 steps=0
  while [ -n "$pid" ] && [ "$pid" != 0 ] && [ "$pid" != 1 ] && [ $steps -lt 100 ]; do
    [ "$pid" = "$$" ] && return 0
    procs_start_of "$pid" || return 1
    pid=$PROCS_PPID
    steps=$((steps + 1))
  done
  return 1
}

# Prints "PID START" of what the sweep should end: each recorded process still running with its
# recorded start time, and each member of a recorded process's group that carries the run's id
# (the helpers of a launcher that was killed, say).
procs_targets() {
  local file=$1 run=$2 pid start dir
  [ -f "$file" ] || return 0
  local groups=" "
  while read -r pid start; do
    [[ $pid =~ ^[0-9]+$ ]] || continue
    [ "$pid" = "$$" ] && continue
    groups+="$pid "
    if procs_start_of "$pid" && [ "$PROCS_START" = "$start" ]; then echo "$pid $start"; fi
  done < "$file"
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    procs_start_of "$pid" || continue
    start=$PROCS_START
    [[ $groups == *" $PROCS_PGID "* ]] || continue
    [[ $groups == *" $pid "* ]] && continue
    procs_is_ours_now "$pid" && continue
    procs_has_run "$pid" "$run" && echo "$pid $start"
  done
}

# Ends what is left of the processes recorded in file $1 for run $2: SIGTERM, then SIGKILL for
# whatever still runs a few seconds later. Prints one line per process it had to end.
procs_sweep() {
  local file=$1 run=$2 pid start comm i
  local -a targets=()
  while read -r pid start; do targets+=("$pid:$start"); done < <(procs_targets "$file" "$run")
  [ ${#targets[@]} -gt 0 ] || return 0
  for t in "${targets[@]}"; do
    pid=${t%%:*}
    comm=$(cat "/proc/$pid/comm" 2>/dev/null || true)
    echo "sweep: ending $pid ($comm), left by this run"
    kill -TERM "$pid" 2>/dev/null || true
  done
  for i in $(seq 1 50); do
    local alive=0
    for t in "${targets[@]}"; do
      procs_start_of "${t%%:*}" && [ "$PROCS_START" = "${t#*:}" ] && alive=1
    done
    [ $alive = 0 ] && return 0
    sleep 0.1
  done
  for t in "${targets[@]}"; do
    procs_start_of "${t%%:*}" && [ "$PROCS_START" = "${t#*:}" ] && kill -KILL "${t%%:*}" 2>/dev/null
  done
  return 0
}

# Prints "PID COMMAND" for each process that carries run id $1, was not there when the run
# began (procs_begin) and is not this shell or its descendants: what the run left behind.
procs_left() {
  local run=$1 dir pid cmd
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    procs_start_of "$pid" || continue
    [[ ${PROCS_BEFORE:- } == *" $pid:$PROCS_START "* ]] && continue
    procs_has_run "$pid" "$run" || continue
    procs_is_ours_now "$pid" && continue
    cmd=$(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null || true)
    echo "$pid ${cmd:0:160}"
  done
}

# Like procs_left, but gives processes that are ending already (helpers whose parent just went)
# up to $2 seconds (default 15) to go before printing what is still there.
procs_left_after() {
  local run=$1 limit=${2:-15} left i
  for ((i = 0; i < limit * 10; i++)); do
    left=$(procs_left "$run")
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "$left"
}
