#!/usr/bin/env bash
# Builds one configuration: "test" (sanitizers, tests), "release" (the launcher as players get it),
# "bench" (the benchmark programs, optimised) or "fuzz" (the libFuzzer targets, with clang; says so
# and stops without it). Further arguments go to the build tool, e.g.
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
  *) echo "usage: build.sh test|release|bench|fuzz" >&2; exit 2 ;;
esac
if [ "$config" = fuzz ]; then
  # Only the targets and what they link: the web UI and the window are not part of them.
  cmake -S . -B out/fuzz -G Ninja "${flags[@]}" >/dev/null
  cmake --build out/fuzz -j "$JOBS" --target fuzz "$@"
  exit 0
fi
# The web UI is built first: its files are embedded into the executable.
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent build)
fi
cmake -S . -B "out/$config" -G Ninja "${flags[@]}" >/dev/null
cmake --build "out/$config" -j "$JOBS" "$@"
