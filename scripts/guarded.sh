#!/usr/bin/env bash
# Runs a program so that it ends with whatever started it: in a process group of its own (a new
# session, unless it leads a group already), killed by the kernel when its parent dies, and
# recorded for the test run's last sweep (scripts/procs.sh). The pid stays the same throughout.
#   scripts/guarded.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/procs.sh"
procs_record $$
procs_start_of $$
if [ "$PROCS_PGID" = "$$" ]; then
  exec setpriv --pdeathsig KILL -- "$@"
fi
exec setsid setpriv --pdeathsig KILL -- "$@"
