#!/usr/bin/env bash
# What the test run leaves running, shown on real processes.
#   sweep_test.sh sweep
#       The test script's last sweep ends what this run recorded (and the helpers left in a
#       recorded group) and nothing else; the closing check lists what the sweep could not know.
#   sweep_test.sh aborted SHELL_LAUNCH_TEST SHELL_WINDOW_TEST
#       A shell test program killed half-way (abort, time-out kill, terminate) takes its X server
#       and launcher with it, and after the sweep nothing that run started is left.
# Exits 77 (skipped) when a case needs Xvfb and there is none.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/procs.sh"
ulimit -c 0

scratch="$(mktemp -d)"
own=()  # pids this script started itself, ended on the way out
cleanup() {
  for pid in "${own[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT

passed=0; failed=0
fail() { echo "  FAIL  $name: $*"; failed=$((failed + 1)); case_ok=0; }
begin() { name=$1; case_ok=1; }
end() { if [ "$case_ok" = 1 ]; then echo "  ok    $name"; passed=$((passed + 1)); fi; }

# Waits up to $1 seconds for the command that follows to succeed. Every wait here uses the one
# ceiling, far above what a loaded machine needs: a slow run is slow, not red.
ceiling=300
until_true() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
alive() { procs_start_of "$1"; }
gone() { ! procs_start_of "$1"; }
none_alive() {  # none of the processes recorded in file $1 is still running
  local pid start
  while read -r pid start; do
    procs_start_of "$pid" && [ "$PROCS_START" = "$start" ] && return 1
  done < "$1"
  return 0
}

# A fresh run: id and pid file, as the test script makes them.
new_run() {
  run="inner-$$-$RANDOM$RANDOM"
  pids="$scratch/$run.pids"
  : > "$pids"
}

sweep_cases() {
  begin "a recorded process that outlived its parent is ended"
  new_run
  OSTREL_TEST_RUN=$run setsid sleep 600 &
  orphan=$!; own+=("$orphan")
  until_true "$ceiling" alive "$orphan"
  OSTREL_TEST_PIDS=$pids procs_record "$orphan"
  procs_sweep "$pids" "$run" >/dev/null
  until_true "$ceiling" gone "$orphan" || fail "pid $orphan still runs after the sweep"
  end

  begin "a recorded pid now held by a later process is left alone"
  new_run
  env -u OSTREL_TEST_RUN sleep 600 &
  other=$!; own+=("$other")
  until_true "$ceiling" alive "$other"
  echo "$other 1" > "$pids"  # same pid, another start time: not the process that was recorded
  procs_sweep "$pids" "$run" >/dev/null
  alive "$other" || fail "the sweep ended pid $other, which this run never started"
  end

  begin "helpers left in a recorded group end, unrelated members stay"
  new_run
  # A leader that records itself, starts two helpers (one without the run's id) and exits.
  OSTREL_TEST_RUN=$run OSTREL_TEST_PIDS=$pids setsid bash -c '
    source "$1"; procs_record
    sleep 600 & echo $! > "$2.marked"
    env -u OSTREL_TEST_RUN sleep 600 & echo $! > "$2.unmarked"' _ "$here/../../scripts/procs.sh" "$scratch/$run" &
  leader=$!
  wait "$leader"
  marked=$(cat "$scratch/$run.marked"); unmarked=$(cat "$scratch/$run.unmarked")
  own+=("$marked" "$unmarked")
  [ "$(wc -l < "$pids")" = 1 ] || fail "the leader did not record itself"
  procs_sweep "$pids" "$run" >/dev/null
  until_true "$ceiling" gone "$marked" || fail "the helper $marked of the run's group still runs"
  alive "$unmarked" || fail "the sweep ended $unmarked, which does not carry the run's id"
  end

  begin "the closing check lists what the run left and the sweep did not know"
  new_run
  # Orphaned, as what a dead test program leaves is: not a child of this script.
  OSTREL_TEST_RUN=$run bash -c 'sleep 600 & echo $! > "$1"' _ "$scratch/$run.stray"
  stray=$(cat "$scratch/$run.stray"); own+=("$stray")
  procs_sweep "$pids" "$run" >/dev/null
  alive "$stray" || fail "the sweep ended $stray, which nobody recorded"
  left=$(PROCS_BEFORE=" " procs_left "$run")
  [[ $left == "$stray sleep 600"* ]] || fail "the check printed '$left', not the stray $stray"
  kill -KILL "$stray"
  until_true "$ceiling" gone "$stray"
  left=$(PROCS_BEFORE=" " procs_left "$run")
  [ -z "$left" ] || fail "the check still prints '$left' once the stray has gone"
  end
}

# Process $1 has started a process of its own (a web view's helper, say) that is not in the
# pid file $2.
has_helpers() {
  local dir pid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    procs_start_of "$pid" && [ "$PROCS_PPID" = "$1" ] || continue
    grep -q "^$pid " "$2" || return 0
  done
  return 1
}
# The command names of the processes that carry run id $1, but for process $2.
run_processes() {
  local dir pid comm
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" != "$2" ] && procs_start_of "$pid" && procs_has_run "$pid" "$1" || continue
    read -r comm < "/proc/$pid/comm" && printf '%s ' "$comm"
  done
}
stopped() { local s; read -r s < "/proc/$1/stat" 2>/dev/null && [[ ${s##*) } == T* ]]; }

# Runs test $2 of program $1 and kills it with signal $3 half-way: with $4 > 0 not before it has
# started its $4th child (the program stops itself there), and once the process named by $5
# ("launcher": its last child so far, "program": the test program itself; "none") has helpers.
abort_case() {
  local program=$1 filter=$2 sig=$3 pause=$4 helpers_of=$5
  begin "$(basename "$program") $filter, killed with SIG$sig half-way"
  new_run
  local env=(OSTREL_TEST_RUN="$run" OSTREL_TEST_PIDS="$pids")
  [ "$pause" -gt 0 ] && env+=(OSTREL_TEST_PAUSE_AFTER="$pause")
  env "${env[@]}" "$program" --gtest_filter="$filter" >"$scratch/$run.log" 2>&1 &
  local test_pid=$! ready=1
  own+=("$test_pid")
  if [ "$pause" -gt 0 ]; then
    until_true "$ceiling" stopped "$test_pid" || ready=0
  fi
  local whose=$test_pid
  [ "$helpers_of" = launcher ] && whose=$(tail -n 1 "$pids" | cut -d' ' -f1)
  if [ "$ready" = 1 ] && [ "$helpers_of" != none ]; then
    until_true "$ceiling" has_helpers "$whose" "$pids" || ready=0
  fi
  if [ "$ready" = 0 ]; then
    fail "the test did not get half-way"; cat "$scratch/$run.log"
  fi
  local running
  running=$(run_processes "$run" "$test_pid")
  echo "        killing the test program; its run also has: $running"
  kill "-$sig" "$test_pid"
  kill -CONT "$test_pid" 2>/dev/null
  wait "$test_pid" 2>/dev/null
  # The kernel ends what the test program started directly, before any sweep.
  if ! until_true "$ceiling" none_alive "$pids"; then
    fail "still running after the test program died: $(procs_targets "$pids" "$run" | tr '\n' ' ')"
  fi
  procs_sweep "$pids" "$run" >/dev/null
  local left
  left=$(PROCS_BEFORE=" " procs_left_after "$run" "$ceiling")
  [ -z "$left" ] || fail "left running: $left"
  end
}

aborted_cases() {
  local launch=$1 window=$2
  command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
  # program | test | signal | stop after that many children (0: don't) | wait for helpers of
  local cases=(
    "$launch|Launch.WindowMainAndASecondLaunch|ABRT|2|launcher"
    "$launch|Launch.WithoutADisplayTheBridgeServesTheUi|KILL|1|none"
    "$window|ShellWindow.*|TERM|0|program"
  )
  local row program filter sig pause helpers_of
  for row in "${cases[@]}"; do
    IFS='|' read -r program filter sig pause helpers_of <<<"$row"
    abort_case "$program" "$filter" "$sig" "$pause" "$helpers_of"
  done
}

case "${1:-}" in
  sweep) sweep_cases ;;
  aborted) aborted_cases "$2" "$3" ;;
  *) echo "usage: sweep_test.sh sweep | aborted SHELL_LAUNCH_TEST SHELL_WINDOW_TEST" >&2; exit 2 ;;
esac
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
