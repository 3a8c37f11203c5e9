#!/usr/bin/env bash
# Runs the UI's unit tests, builds the UI into ../build and runs the browser tests.
# Prints "ui: N passed, N failed" and "browser: N passed, N failed"; exits non-zero on failure.
# OSTREL_BIN=/path/to/ostrel runs the browser tests against `ostrel --headless` instead of the stub,
# talking only to the fake outside services: OSTREL_FAKES, by default the ostrel-fakes program of
# the same build tree (<build>/tests/fakes/ostrel-fakes for <build>/src/shell/ostrel).
# `--unit` runs only the unit tests, `--browser` only the build and the browser tests (the test
# script runs the two beside other suites); OSTREL_UI_BUILT=1 skips the build when the caller has
# just built the UI from the same sources.
set -uo pipefail
cd "$(dirname "$0")"
mkdir -p test-results
mode="${1:-all}"

status=0
if [ "$mode" != --browser ]; then
	timeout 1800 npx vitest run --reporter=default --reporter=json --outputFile.json=test-results/vitest.json
	unit=$?
	if [ -f test-results/vitest.json ]; then
		node -e '
			const r = JSON.parse(require("fs").readFileSync("test-results/vitest.json", "utf8"));
			console.log(`ui: ${r.numPassedTests} passed, ${r.numFailedTests + (r.numFailedTestSuites || 0)} failed`);
		'
	else
		echo "ui: 0 passed, 1 failed"
	fi
	[ "$unit" -ne 0 ] && status=1
fi
[ "$mode" = --unit ] && exit $status

if [ "${OSTREL_UI_BUILT:-}" != 1 ] && ! timeout 1800 npm run --silent build >test-results/build.log 2>&1; then
	cat test-results/build.log
	echo "browser: 0 passed, 1 failed"
	exit 1
fi

timeout 7200 node tests/browser/run.mjs || status=1
exit $status
