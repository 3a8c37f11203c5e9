#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, and runs every test:
# the C++ suites (CTest), a short run of each fuzz target (when clang is installed), the in-game
# mod's JUnit suite, and the web UI's unit and browser tests; the test build compiles the benchmarks
# too, without running them, so they keep compiling. Whatever the tests started and left running is
# ended at the end (by the pids recorded for this run, see scripts/procs.sh), and a process of this
# run still running after that counts as a failure.
# Ends with one line "total: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || { echo "total: 0 passed, 1 failed"; exit 1; }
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
mkdir -p "$logs"
# From here on every process carries this run's id; the pids of what the tests start are kept.
procs_begin "$(pwd)/$logs/pids"
trap 'procs_sweep "$OSTREL_TEST_PIDS" "$OSTREL_TEST_RUN"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

build_ok=1
bash scripts/build.sh test || build_ok=0
if [ "$build_ok" = 1 ]; then
  ctest --test-dir out/test -j "$JOBS" --timeout 1800 --output-on-failure 2>&1 | tee "$logs/ctest.log"
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/ctest.log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    f=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - f)); failed=$((failed + f))
  else
    failed=$((failed + 1))
  fi
else
  echo "build failed"; failed=$((failed + 1))
fi

# The fuzz targets, each for a few seconds from its committed seeds (new inputs go to a scratch
# folder, never into the committed corpus). Without clang they are skipped, visibly.
if command -v clang++ >/dev/null 2>&1; then
  if bash scripts/build.sh fuzz > "$logs/fuzz-build.log" 2>&1; then
    fp=0; ff=0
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
    echo "fuzz: $fp passed, $ff failed" | tee "$logs/fuzz.log"
  else
    tail -n 30 "$logs/fuzz-build.log"
    echo "fuzz: 0 passed, 1 failed" | tee "$logs/fuzz.log"
  fi
  add_counts "$logs/fuzz.log"
else
  n=$(ls -d fuzz/corpus/*/ | wc -l)
  echo "fuzz: 0 passed, 0 failed, $n skipped (clang is not installed)" | tee "$logs/fuzz.log"
  add_counts "$logs/fuzz.log"
fi

if [ -x mod/test.sh ]; then
  bash mod/test.sh 2>&1 | tee "$logs/mod.log"
  add_counts "$logs/mod.log"
fi

# The benchmarks are compiled, not run: the C++ ones are programs of the test build above (the
# optimised ones that are measured come from `scripts/build.sh bench`), the mod's against the jar
# the mod's tests just built.
if [ "$build_ok" = 1 ]; then echo "benchmarks: built"; else echo "benchmarks: build failed"; fi
if [ -f mod/out/ostrel-mod.jar ]; then
  rm -rf out/mod-bench && mkdir -p out/mod-bench
  if javac -nowarn -cp "mod/out/ostrel-mod.jar:/usr/share/java/gson.jar" -d out/mod-bench mod/bench/*.java \
    >"$logs/mod-bench-build.log" 2>&1; then
    echo "mod benchmarks: built"
  else
    cat "$logs/mod-bench-build.log"; echo "mod benchmarks: build failed"; failed=$((failed + 1))
  fi
fi

if [ -x ui/run-tests.sh ] && [ "$build_ok" = 1 ]; then
  OSTREL_BIN="$(pwd)/out/test/src/shell/ostrel" bash ui/run-tests.sh 2>&1 | tee "$logs/ui.log"
  for word in ui browser; do
    grep -E "^$word: [0-9]+ passed" "$logs/ui.log" > "$logs/ui-$word.log" && add_counts "$logs/ui-$word.log"
  done
  grep -qE '^ui: [0-9]+ passed' "$logs/ui.log" || failed=$((failed + 1))
fi

# Nothing this run started may outlive it: end what the tests left, then compare with the
# processes there were before the run.
trap - EXIT
procs_sweep "$OSTREL_TEST_PIDS" "$OSTREL_TEST_RUN"
left=$(procs_left_after "$OSTREL_TEST_RUN")
if [ -n "$left" ]; then
  echo "processes this run started are still running:"; echo "$left"; failed=$((failed + 1))
fi

if [ "$skipped" -gt 0 ]; then
  echo "total: $passed passed, $failed failed, $skipped skipped"
else
  echo "total: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
