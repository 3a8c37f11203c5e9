#!/usr/bin/env bash
# The browser the tests drive: $OSTREL_BROWSER (Debian's Chromium by default), started through
# scripts/guarded.sh so that it never outlives the test runner.
exec "$(dirname "$0")/../../../scripts/guarded.sh" "${OSTREL_BROWSER:-/usr/bin/chromium}" "$@"
