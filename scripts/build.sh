#!/usr/bin/env bash
# Builds one configuration: "test" (sanitizers, tests), "release" (the launcher as players get it),
# "bench" (the benchmark programs, optimised), "fuzz" (the libFuzzer targets, with clang; says so
# and stops without it) or "tsan" (the test programs that run work on several threads, under
# ThreadSanitizer, then runs them; not part of scripts/test.sh). Further arguments go to the build tool, e.g.
#   bash scripts/build.sh bench --target benchmarks   (the benchmark programs and what they need)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
config="${1:-release}"
shift || true
case "$config" in
  # Each module and test program compiles in batches of its sources (one parse of the heavy
  # headers per batch instead of per file), with line tables only: sanitizer reports keep their
  # files and lines.
  test) flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DOSTREL_BATCH=ON
               -DOSTREL_SANITIZE=ON -DOSTREL_TESTS=ON -DOSTREL_LLD=ON) ;;
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_SANITIZE=OFF -DOSTREL_TESTS=OFF) ;;
  bench) flags=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_SANITIZE=OFF -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON) ;;
  fuzz)
    if ! command -v clang++ >/dev/null 2>&1; then echo "build.sh fuzz: clang++ is not installed" >&2; exit 3; fi
    # clang 14 compiles C++20 coroutines but does not announce them to GCC's <coroutine> and to
    # Asio: the three definitions say so. AddressSanitizer only: clang 14's UBSan cannot compile
    # the coroutines ("Cannot represent a difference across sections").
    cxx="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -Wno-unknown-warning-option"
    cxx+=" -D__cpp_impl_coroutine=201902L -DASIO_HAS_CO_AWAIT=1 -DASIO_HAS_STD_COROUTINE=1"
    # Batches of sources as in the test build, -O1 with line tables (what libFuzzer asks for).
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_BATCH=ON -DOSTREL_LLD=ON
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
           -DOSTREL_SANITIZE=OFF -DOSTREL_TESTS=OFF -DOSTREL_WITH_SHELL=OFF
           -DOSTREL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           "-DCMAKE_CXX_FLAGS=$cxx" "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address"
           "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address") ;;
  tsan) flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DOSTREL_BATCH=ON
               -DOSTREL_TSAN=ON -DOSTREL_TESTS=ON -DOSTREL_LLD=ON -DOSTREL_WITH_SHELL=OFF) ;;
  *) echo "usage: build.sh test|release|bench|fuzz|tsan" >&2; exit 2 ;;
esac
if [ "$config" = fuzz ]; then
  # Only the targets and what they link: the web UI and the window are not part of them.
  cmake -S . -B out/fuzz -G Ninja "${flags[@]}" >/dev/null
  cmake --build out/fuzz -j "$JOBS" --target fuzz "$@"
  exit 0
fi
if [ "$config" = tsan ]; then
  # The programs of the runtime, the HTTP layer, the downloader, the launch plan, settle and the
  # bridge, and nothing else: a second full build of everything would double the machine's work.
  # Every race is reported (halt_on_error=0) and fails the run; tests/tsan.supp names the
  # library-internal reports that are not races of ours.
  programs=(test_util test_async test_http test_downloader test_launch test_settle test_bridge test_bridge_guard)
  cmake -S . -B out/tsan -G Ninja "${flags[@]}" >/dev/null
  cmake --build out/tsan -j "$JOBS" --target "${programs[@]}" "$@"
  export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
  # Only the cases of the programs built here: each case is labelled with its program.
  labels=$(IFS='|'; echo "${programs[*]}")
  ctest --test-dir out/tsan -j "$JOBS" --output-on-failure -L "^($labels)\$"
  exit 0
fi
# The web UI is built first: its files are embedded into the executable (OSTREL_UI_BUILT=1: the
# caller has just built it).
if [ -f ui/package.json ] && [ "${OSTREL_UI_BUILT:-}" != 1 ]; then
  (cd ui && npm run --silent build)
fi
cmake -S . -B "out/$config" -G Ninja "${flags[@]}" >/dev/null
cmake --build "out/$config" -j "$JOBS" "$@"
