#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, and runs every test:
# the C++ suites (CTest), a short run of each fuzz target (when clang is installed), the in-game
# mod's JUnit suite, and the web UI's unit and browser tests; the test build compiles the benchmarks
# too, without running them, so they keep compiling. Whatever the tests started and left running is
# ended at the end (by the pids recorded for this run, see scripts/procs.sh), and a process of this
# run still running after that counts as a failure.
#
# What does not need the whole sanitizer build runs beside it, each suite writing its own log: the
# fuzz build and its runs from the start, the mod's tests (with the mod's benchmarks compiled after
# them) and the UI's unit tests once the mod's jar and the UI are built, the browser tests as soon
# as the launcher's executable and the fake outside services are built. The rest of the test build
# and CTest run in the foreground. The mod's jar and the stand-in game are built once, beside the
# UI, into the test build's folder, where the launcher (which carries the jar), the C++ tests that
# run the stand-in and the mod's tests take them. Every suite's log is kept in out/test-logs; a
# suite that fails shows the end of its log.
# Ends with one line "total: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --system || { echo "total: 0 passed, 1 failed"; exit 1; }
source scripts/env.sh
source scripts/procs.sh

passed=0; failed=0; skipped=0
add_counts() {  # reads "...: N passed, N failed[, N skipped]" from the last matching line of a log
  local line
  line=$(grep -E '[0-9]+ passed, [0-9]+ failed' "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  passed=$((passed + $(sed -E 's/.* ([0-9]+) passed.*/\1/' <<<"$line")))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")))
  if grep -q skipped <<<"$line"; then skipped=$((skipped + $(sed -E 's/.* ([0-9]+) skipped.*/\1/' <<<"$line"))); fi
}

logs=out/test-logs
rm -rf "$logs"
mkdir -p "$logs"
# From here on every process carries this run's id; the pids of what the tests start are kept.
procs_begin "$(pwd)/$logs/pids"
background=()
end_background() {
  local pid
  for pid in "${background[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null; done
}
trap 'end_background; procs_sweep "$OSTREL_TEST_PIDS" "$OSTREL_TEST_RUN"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
started=$(date +%s)
stamp() { echo "[$(( $(date +%s) - started ))s] $*"; }

# Runs "$@" in the background in a process group of its own, its output in $logs/$1.out.
in_background() {
  local name=$1; shift
  set -m
  ( "$@" ) > "$logs/$name.out" 2>&1 &
  set +m
  background+=($!)
  stamp "$name: started in the background"
}

# The fuzz targets, each for a few seconds from its committed seeds (new inputs go to a scratch
# folder, never into the committed corpus). Without clang they are skipped, visibly. The build
# needs neither the web UI nor the test build, so it starts first, while the machine is mostly
# waiting on the UI's build; it shares the machine with the test build: it takes half the jobs.
fuzz_suite() {
  local n
  if ! command -v clang++ >/dev/null 2>&1; then
    n=$(ls -d fuzz/corpus/*/ | wc -l)
    echo "fuzz: 0 passed, 0 failed, $n skipped (clang is not installed)"
    return
  fi
  if ! JOBS=$(( (JOBS + 1) / 2 )) bash scripts/build.sh fuzz > "$logs/fuzz-build.log" 2>&1; then
    tail -n 30 "$logs/fuzz-build.log"
    echo "fuzz: 0 passed, 1 failed"
    return
  fi
  local fp=0 ff=0 seeds name scratch
  for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    scratch=$(mktemp -d)
    if out/fuzz/fuzz/fuzz_"$name" -max_total_time="${FUZZ_SECONDS:-4}" -rss_limit_mb=2048 -timeout=10 \
        "$scratch" "$seeds" > "$logs/fuzz-$name.log" 2>&1; then
      fp=$((fp + 1)); echo "fuzz $name: ok"
    else
      ff=$((ff + 1)); echo "fuzz $name: FAILED (see $logs/fuzz-$name.log)"; tail -n 30 "$logs/fuzz-$name.log"
    fi
    rm -rf "$scratch"
  done
  echo "fuzz: $fp passed, $ff failed"
}

in_background fuzz fuzz_suite
# The web UI's packages (the UI's build and tests need them) while the fuzz build starts.
bash scripts/install-deps.sh --npm || { echo "total: 0 passed, 1 failed"; exit 1; }

# The web UI first: the test build embeds it, and its unit tests and the browser tests use it.
# The mod's jar and the stand-in game are built beside it.
mod_out=out/test/mod
mkdir -p "$mod_out"
set -m
( bash mod/standin/build.sh "$mod_out" ) > "$logs/mod-jar.log" 2>&1 &
set +m
mod_jar_pid=$!
background+=($mod_jar_pid)
ui_built=1
(cd ui && npm run --silent build) > "$logs/ui-build.log" 2>&1 || { ui_built=0; cat "$logs/ui-build.log"; }
export OSTREL_UI_BUILT=1
# A jar that did not build fails the mod's tests and the test build, which say so.
wait "$mod_jar_pid" || tail -n 30 "$logs/mod-jar.log"
still=(); for pid in "${background[@]}"; do [ "$pid" = "$mod_jar_pid" ] || still+=("$pid"); done
background=("${still[@]}")
stamp "web UI and mod jar: built"

mod_suite() {
  [ -x mod/test.sh ] || { echo "mod: 0 passed, 0 failed"; return; }
  bash mod/test.sh "$mod_out" > "$logs/mod.log" 2>&1
  tail -n 1 "$logs/mod.log"
  # The mod's benchmarks are compiled, not run, against the jar the mod's tests ran.
  if [ -f "$mod_out/ostrel-mod.jar" ]; then
    rm -rf out/mod-bench && mkdir -p out/mod-bench
    if javac -nowarn -cp "$mod_out/ostrel-mod.jar:/usr/share/java/gson.jar" -d out/mod-bench mod/bench/*.java \
      >"$logs/mod-bench-build.log" 2>&1; then
      echo "mod benchmarks: built"
    else
      cat "$logs/mod-bench-build.log"; echo "mod benchmarks: build failed"
      echo "mod benchmarks: 0 passed, 1 failed"
    fi
  fi
}

ui_unit_suite() {
  [ -x ui/run-tests.sh ] || { echo "ui: 0 passed, 0 failed"; return; }
  bash ui/run-tests.sh --unit
}

# The browser tests drive the test build's launcher executable against its fake outside services.
browser_suite() {
  OSTREL_BIN="$(pwd)/out/test/src/shell/ostrel" bash ui/run-tests.sh --browser
}

in_background mod mod_suite
if [ "$ui_built" = 1 ]; then in_background ui-unit ui_unit_suite; fi

build_ok=$ui_built
if [ "$build_ok" = 1 ]; then
  stamp "test build: started, what the browser tests drive first"
  # With them, eight of the larger test programs: the launcher's last sources and its link run
  # nearly alone for about half a minute at the end of this part, and these compile meanwhile
  # (the build prefers the launcher's sources, declared first, whenever one is ready).
  bash scripts/build.sh test --target ostrel ostrel-fakes \
    test_launch test_skin_flow test_capes test_catalogue test_util test_auth_flow test_prepare \
    test_settings || build_ok=0
fi
if [ "$build_ok" = 1 ] && [ -x ui/run-tests.sh ]; then in_background ui-browser browser_suite; fi
if [ "$build_ok" = 1 ]; then
  stamp "test build: the rest"
  # The build folder was configured a moment ago: the rest is built without configuring it again.
  cmake --build out/test -j "$JOBS" || build_ok=0
fi
if [ "$build_ok" = 1 ]; then
  stamp "ctest: started"
  # CTest starts the tests it knows to take longest first, so no long test is left to run alone at
  # the end. It learns their times from its own record of the last run, which a fresh build folder
  # lacks: there it starts from the times kept in tests/ctest-cost-data.txt (the tests of 3 s or
  # more, in CTest's own format); a test not listed counts as short.
  cost_data=out/test/Testing/Temporary/CTestCostData.txt
  if [ ! -f "$cost_data" ]; then mkdir -p "$(dirname "$cost_data")"; cp tests/ctest-cost-data.txt "$cost_data"; fi
  ctest --test-dir out/test -j "$JOBS" --timeout 1800 --output-on-failure 2>&1 | tee "$logs/ctest.log"
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/ctest.log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    f=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - f)); failed=$((failed + f))
  else
    failed=$((failed + 1))
  fi
  # The benchmarks are compiled, not run: the C++ ones are programs of the test build above (the
  # optimised ones that are measured come from `scripts/build.sh bench`).
  echo "benchmarks: built"
else
  echo "build failed"; echo "benchmarks: build failed"; failed=$((failed + 1))
fi

# The background suites: each one's result lines, or the end of its log when it failed.
stamp "waiting for the background suites"
wait "${background[@]}"
background=()
for name in mod fuzz ui-unit ui-browser; do
  out="$logs/$name.out"
  [ -f "$out" ] || { [ "$name" = ui-unit ] && failed=$((failed + 1)); continue; }
  word=$name; [ "$name" = ui-unit ] && word=ui; [ "$name" = ui-browser ] && word=browser
  grep -E "^$word: [0-9]+ passed" "$out" | tail -n 1 > "$logs/$name.log"
  if [ -s "$logs/$name.log" ]; then add_counts "$logs/$name.log"; else failed=$((failed + 1)); fi
  if grep -qE "^$word: [0-9]+ passed, 0 failed" "$logs/$name.log"; then
    grep -vE '^(\|| |\+|'"'"'|\[)' "$out" | tail -n 20
  else
    echo "--- $name: the end of $out ---"; tail -n 80 "$out"
  fi
  grep -q "^mod benchmarks: 0 passed, 1 failed" "$out" && failed=$((failed + 1))
done

# Nothing this run started may outlive it: end what the tests left, then compare with the
# processes there were before the run.
trap - EXIT
procs_sweep "$OSTREL_TEST_PIDS" "$OSTREL_TEST_RUN"
left=$(procs_left_after "$OSTREL_TEST_RUN")
if [ -n "$left" ]; then
  echo "processes this run started are still running:"; echo "$left"; failed=$((failed + 1))
fi

stamp "done"
if [ "$skipped" -gt 0 ]; then
  echo "total: $passed passed, $failed failed, $skipped skipped"
else
  echo "total: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
