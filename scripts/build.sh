#!/usr/bin/env bash
# Builds one configuration: "test" (sanitizers, tests), "release" (the launcher as players get it)
# or "bench" (the benchmark programs, optimised). Further arguments go to the build tool, e.g.
#   bash scripts/build.sh bench --target benchmarks   (the benchmark programs and what they need)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
config="${1:-release}"
shift || true
case "$config" in
  test) flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_TESTS=ON) ;;
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_SANITIZE=OFF -DOSTREL_TESTS=OFF) ;;
  bench) flags=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_SANITIZE=OFF -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON) ;;
  *) echo "usage: build.sh test|release|bench" >&2; exit 2 ;;
esac
# The web UI is built first: its files are embedded into the executable.
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent build)
fi
cmake -S . -B "out/$config" -G Ninja "${flags[@]}" >/dev/null
cmake --build "out/$config" -j "$JOBS" "$@"
